// The keyboard handler on vector 09h, which keeps the table of held keys, and the key poll.
#include "input/keyboard.h"

#include "input/service_flags.h"
#include "input/time_base.h"

volatile uint8_t key_state_table[128] = {};
KeyPollState key_poll_state;
pc::FarPointer saved_keyboard_vector = {};

void reset_keyboard_handler() {
  for (auto& entry : key_state_table) entry = 0;
  key_poll_state = KeyPollState{};
  saved_keyboard_vector = {};
}

namespace {
constexpr uint8_t KEYBOARD_VECTOR = 0x09;
constexpr uint16_t KEYBOARD_DATA_PORT = 0x60;
constexpr uint16_t KEYBOARD_CONTROL_PORT = 0x61;
constexpr uint16_t INTERRUPT_CONTROLLER_PORT = 0x20;
constexpr uint8_t END_OF_INTERRUPT = 0x20;
constexpr uint8_t BREAK_BIT = 0x80;
constexpr uint8_t KEYBOARD_ACKNOWLEDGE = 0x80;  // port 61h bit 7
constexpr double REPEAT_SECONDS = 0.3;
}  // namespace

void install_keyboard() {
  if (service_flags & SERVICE_KEYBOARD) return;
  for (auto& entry : key_state_table) entry = 0;
  saved_keyboard_vector = pc::get_protected_vector(KEYBOARD_VECTOR);
  pc::set_protected_vector(KEYBOARD_VECTOR, {pc::code_offset(keyboard_interrupt), pc::code_selector()});
  service_flags = static_cast<uint8_t>(service_flags | SERVICE_KEYBOARD);
}

void remove_keyboard() {
  if (!(service_flags & SERVICE_KEYBOARD)) return;
  pc::set_protected_vector(KEYBOARD_VECTOR, saved_keyboard_vector);
  service_flags = static_cast<uint8_t>(service_flags & ~SERVICE_KEYBOARD);
}

// One byte per interrupt: a make code marks its key held, a break code (bit 7) releases it. The
// prefix bytes 0xE0 and 0xE1 look like break codes and clear entries 0x60 and 0x61; an extended
// key then marks the entry of its base key (keypad Enter as Enter, the cursor keys as the keypad
// digits). The BIOS handler is not called, so the BIOS sees no keystrokes while this is in place.
void keyboard_interrupt() {
  const uint8_t code = pc::inportb(KEYBOARD_DATA_PORT);
  if (code < BREAK_BIT) {
    key_state_table[code] = 1;
  } else {
    key_state_table[code & 0x7F] = 0;
  }
  const uint8_t control = pc::inportb(KEYBOARD_CONTROL_PORT);
  pc::outportb(KEYBOARD_CONTROL_PORT, static_cast<uint8_t>(control | KEYBOARD_ACKNOWLEDGE));
  pc::outportb(INTERRUPT_CONTROLLER_PORT, END_OF_INTERRUPT);
}

// Only the two lowest held scan codes count. One key gives its scan code; two give 128 + the
// other one's code when one of them is left Shift, and nothing otherwise. A code whose key part
// equals the last report's is held back until more than 0.3 s have passed since that report.
uint8_t poll_key() {
  key_poll_state.poll_time = clock_reading();

  uint8_t held[2] = {0, 0};
  int held_count = 0;
  for (uint8_t scan = 0; scan < 128; ++scan) {
    if (key_state_table[scan] == 0) continue;
    if (held_count == 2) break;  // a third held key ends the scan
    held[held_count++] = scan;
  }

  uint8_t code = 0;
  if (held_count == 1) {
    code = held[0];
  } else if (held_count == 2) {
    if (held[0] == KEY_LEFT_SHIFT) {
      code = static_cast<uint8_t>(held[1] + KEY_SHIFTED);
    } else if (held[1] == KEY_LEFT_SHIFT) {
      code = static_cast<uint8_t>(held[0] + KEY_SHIFTED);
    }
  }

  const bool same_key = (code & 0x7F) == (key_poll_state.last_key_code & 0x7F);
  if (same_key && !(seconds_between(key_poll_state.last_report_time, key_poll_state.poll_time) > REPEAT_SECONDS)) {
    return 0;
  }
  key_poll_state.last_report_time = key_poll_state.poll_time;
  key_poll_state.last_key_code = code;
  return code;
}
