#include "input/service_flags.h"

uint8_t service_flags = 0;
