// The input-mode box of the line editor: a bevelled 100 x 20 box in the bottom-left corner of
// the screen that shows whether keys give Hangul jamo or English letters.
#pragma once

#include <cstdint>

constexpr uint16_t MODE_INDICATOR_WIDTH = 100;
constexpr uint16_t MODE_INDICATOR_HEIGHT = 20;

// The screen pixels under the box while it is shown, and whether the area holds them.
extern uint8_t mode_indicator_save_area[MODE_INDICATOR_WIDTH * MODE_INDICATOR_HEIGHT];
extern uint8_t mode_indicator_saved;
// Nothing saved and the save area cleared, as at program start.
void reset_mode_indicator();

// With toggle 1 the box comes (the screen under it saved) or, when it is there, goes (the screen
// put back). With toggle 0 the box is drawn again with the picture of the current input mode,
// without touching the save area. The line editor calls it with 1 on entry and on leaving, and
// with 0 after every change of input mode.
void update_mode_indicator(uint8_t toggle);
