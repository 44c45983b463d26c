/*
 * Holds the shared bit mask; zeroing it forgets services without undoing them.
 */
#include "input/service_flags.h"

uint8_t service_flags = 0;

void reset_service_flags() { service_flags = 0; }
