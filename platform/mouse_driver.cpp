// Placeholder mouse driver: answers that no driver is present (replaced by the INT 33h model).
#include "platform/devices.h"

namespace pc {
namespace dev {
void reset_mouse() {}
void mouse_int33(Registers& regs, SegmentRegisters*) {
  if (regs.ax() == 0) regs.set_ax(0);
}
bool mouse_pending() { return false; }
void mouse_deliver() {}
bool mouse_handler_is_original() { return true; }
}  // namespace dev
void mouse_motion(int, int) {}
void mouse_place(int, int) {}
void mouse_buttons(uint8_t) {}
int mouse_driver_x() { return 0; }
int mouse_driver_y() { return 0; }
}  // namespace pc
