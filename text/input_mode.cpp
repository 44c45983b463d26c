/*
 * Defines the mode byte, which starts as English input.
 */
#include "text/input_mode.h"

uint8_t hangul_input = 0;
