// The keyboard handler of the program and the key poll.
#pragma once

#include <cstdint>

constexpr uint8_t KEY_ESCAPE = 1;
constexpr uint8_t KEY_BACKSPACE = 14;
constexpr uint8_t KEY_Y = 21;
constexpr uint8_t KEY_ENTER = 28;
constexpr uint8_t KEY_LEFT_SHIFT = 42;
constexpr uint8_t KEY_N = 49;
constexpr uint8_t KEY_SPACE = 57;
constexpr uint8_t KEY_SHIFT_SPACE = 57 + 128;

// One byte per scan code (set 1 make code), 1 while the key is held.
extern volatile uint8_t key_state_table[128];

void install_keyboard();
void remove_keyboard();
uint8_t poll_key();
void keyboard_interrupt();
