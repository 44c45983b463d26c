// The keyboard handler of the program and the key poll.
//
// keyboard_interrupt replaces the BIOS on vector 09h and does nothing but keep key_state_table;
// poll_key turns the table into at most one key code per call, with left Shift folded in and a
// held key reported again only after 0.3 s.
#pragma once

#include <cstdint>

#include "platform/pc.h"

constexpr uint8_t KEY_ESCAPE = 1;
constexpr uint8_t KEY_BACKSPACE = 14;
constexpr uint8_t KEY_Y = 21;
constexpr uint8_t KEY_ENTER = 28;
constexpr uint8_t KEY_LEFT_SHIFT = 42;
constexpr uint8_t KEY_N = 49;
constexpr uint8_t KEY_SPACE = 57;
// Key codes of left Shift held together with a key: the key's scan code plus 128.
constexpr uint8_t KEY_SHIFTED = 128;
constexpr uint8_t KEY_SHIFT_SPACE = KEY_SPACE + KEY_SHIFTED;

// One byte per scan code (set 1 make code), 1 while the key is held.
extern volatile uint8_t key_state_table[128];

// The memory of poll_key; it lives for the whole run and is never reset.
struct KeyPollState {
  uint8_t last_key_code = 0;       // what the last reporting call returned (0 included)
  uint32_t last_report_time = 0;   // clock reading of the last call that changed the state
  uint32_t poll_time = 0;          // clock reading taken at the start of the current call
};
extern KeyPollState key_poll_state;

// The routine that held vector 09h before install_keyboard.
extern pc::FarPointer saved_keyboard_vector;

// Puts the table, the poll's memory and the saved vector back to their start values (the handler
// is not installed then: the caller has removed it or powered the machine on afresh).
void reset_keyboard_handler();

// Clears the table and puts keyboard_interrupt on vector 09h; nothing if already installed.
void install_keyboard();
// Puts the saved vector 09h back (the table keeps its contents); nothing if not installed.
void remove_keyboard();
// The key code to report now: 0 for nothing, a scan code, or 128 + scan code with left Shift.
// Never waits.
uint8_t poll_key();
// The routine on vector 09h (IRQ 1).
void keyboard_interrupt();
