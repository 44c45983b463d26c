// The line editor's input mode, kept with the fonts because the font start-up sets it to English.
#pragma once

#include <cstdint>

// 1 while the line editor takes Hangul input, 0 while it takes English input.
extern uint8_t hangul_input;
