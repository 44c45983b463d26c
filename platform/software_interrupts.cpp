// Software interrupts from protected mode: INT 10h to the video BIOS, INT 33h to the mouse
// driver, INT 31h to the DPMI owner. Other interrupts return at once.
#include "platform/clock.h"
#include "platform/dpmi.h"
#include "platform/mouse_driver.h"
#include "platform/video/video.h"

namespace pc {

void int86(uint8_t interrupt, Registers& regs) {
  SegmentRegisters sregs;
  int86x(interrupt, regs, sregs);
}

void int86x(uint8_t interrupt, Registers& regs, SegmentRegisters& sregs) {
  switch (interrupt) {
    case 0x10:
      dev::video_bios(regs, sregs.es);
      break;
    case 0x33:
      dev::mouse_int33(regs, &sregs);
      break;
    case 0x31:
      dev::dpmi(regs, nullptr);
      break;
    default:
      dev::charge(2000);
      break;
  }
  dev::deliver_pending();
}

void int31(Registers& regs, void* es_edi) {
  dev::dpmi(regs, es_edi);
  dev::deliver_pending();
}

}  // namespace pc
