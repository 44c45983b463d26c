// poll_mouse_event: the button mask that the event handler keeps, turned into press, hold and
// release events by a small state machine.
#include "input/mouse.h"

// The state is the last code returned. From nothing (0) or a release (7..9) any mask is reported
// as it stands: its value is the press code of that combination, 0 when no button is down. From a
// press or hold of combination r (left, right, both), the same mask reports r held; any other
// mask, none included, first reports r released. The mask counts by its numeric value, the middle
// button's bit included.
uint16_t poll_mouse_event() {
  const uint16_t state = mouse_state.event_state;
  const uint16_t buttons = mouse_state.buttons;
  uint16_t next = buttons;
  if (state >= MOUSE_LEFT_PRESSED && state <= MOUSE_BOTH_HELD) {
    const uint16_t combination = static_cast<uint16_t>((state - 1) % 3);  // 0 left, 1 right, 2 both
    if (buttons == combination + 1) {
      next = static_cast<uint16_t>(MOUSE_LEFT_HELD + combination);
    } else {
      next = static_cast<uint16_t>(MOUSE_LEFT_RELEASED + combination);
    }
  }
  mouse_state.event_state = next;
  return next;
}
