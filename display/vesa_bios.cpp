// The VESA BIOS Extensions through the DOS extender: a block of conventional memory for the
// controller information, and real-mode INT 10h calls simulated by DPMI function 0300h.
#include <cstring>

#include "display/adapter.h"
#include "platform/pc.h"

DosBuffer dos_buffer;
RealModeRegisters real_mode_registers;

void reset_vesa_calls() {
  dos_buffer = DosBuffer{};
  real_mode_registers = RealModeRegisters{};
}

namespace {
constexpr uint8_t DPMI = 0x31;
constexpr uint32_t VBE_SUCCESS = 0x004F;  // AL 4Fh: function supported, AH 00h: call succeeded
constexpr uint32_t CONTROLLER_INFO_BYTES = 256;
}  // namespace

// DPMI 0100h. A block still held is given back first, so that a second allocation (the 640 x 480
// start-up after a detection that found VBE) takes its place without leaking it.
bool alloc_dos_buffer(uint16_t paragraphs) {
  if (dos_buffer.selector != 0) free_dos_buffer();
  pc::Registers regs;
  regs.set_ax(0x0100);
  regs.set_bx(paragraphs);
  pc::int86(DPMI, regs);
  if (regs.carry) return false;
  dos_buffer.segment = regs.ax();
  dos_buffer.selector = regs.dx();
  return true;
}

// DPMI 0101h; afterwards no block is held.
void free_dos_buffer() {
  if (dos_buffer.selector == 0) return;
  pc::Registers regs;
  regs.set_ax(0x0101);
  regs.set_dx(dos_buffer.selector);
  pc::int86(DPMI, regs);
  dos_buffer = DosBuffer{};
}

// Zero SS:SP as well, which makes the DPMI host supply the real-mode stack.
void clear_real_mode_registers() { std::memset(&real_mode_registers, 0, sizeof real_mode_registers); }

// DPMI 0300h: real-mode INT 10h with real_mode_registers, which receive the registers it returns.
void call_video_bios() {
  pc::Registers regs;
  regs.set_ax(0x0300);
  regs.set_bx(0x0010);  // BL interrupt 10h, BH flags 0
  regs.set_cx(0);       // no words to copy to the real-mode stack
  pc::int31(regs, &real_mode_registers);
}

// VBE 4F00h into the DOS buffer; only the answer in EAX matters, the block is not read.
bool probe_vesa() {
  std::memset(pc::linear(static_cast<uint32_t>(dos_buffer.segment) * 16), 0, CONTROLLER_INFO_BYTES);
  clear_real_mode_registers();
  real_mode_registers.es = dos_buffer.segment;
  real_mode_registers.eax = 0x4F00;
  call_video_bios();
  return real_mode_registers.eax == VBE_SUCCESS;
}

// VBE 4F02h with the mode number in EBX.
bool vesa_set_mode(uint16_t vbe_mode) {
  clear_real_mode_registers();
  real_mode_registers.ebx = vbe_mode;
  real_mode_registers.eax = 0x4F02;
  call_video_bios();
  return real_mode_registers.eax == VBE_SUCCESS;
}
