// One bank routine per adapter family: each makes the 64 KB window at 0xA0000 read and write
// video memory from 65536 * bank on, setting the read bank and the write bank alike. They run
// with interrupts disabled (the screen operations call them) and keep no state of their own.
// Arithmetic on the bank number is 8-bit, as the registers are.
#include <array>

#include "display/adapter.h"
#include "platform/pc.h"

namespace {

// One word output: the index at port, the value at port + 1.
void write_indexed(uint16_t port, uint8_t index, uint8_t value) {
  pc::outportw(port, static_cast<uint16_t>(value << 8 | index));
}

uint8_t low8(uint32_t value) { return static_cast<uint8_t>(value); }

}  // namespace

// Segment select register 3CDh: read bank in bits 4-7, write bank in bits 0-3.
void bank_et4000(uint8_t bank) { pc::outportb(0x3CD, low8(bank * 16u | bank)); }

// Segment select 3CDh: read bank in bits 3-5, write bank in bits 0-2; bits 6 and 7 select the
// segment configuration and must be kept.
void bank_et3000(uint8_t bank) {
  const uint8_t kept = pc::inportb(0x3CD) & 0xC0;
  pc::outportb(0x3CD, low8(kept | bank * 8u | bank));
}

// Graphics controller 09h, offset register 0, counts 4 KB granules: 16 per 64 KB bank.
void bank_cirrus(uint8_t bank) { write_indexed(0x3CE, 0x09, low8(bank * 16u)); }

// The same offset register (PR0A) and granule as bank_cirrus. The card ignores writes to PR0A
// while its PR registers are locked, and its BIOS leaves them locked after a mode set, so the
// routine first opens them with 05h in PR5 (graphics controller 0Fh).
void bank_paradise(uint8_t bank) {
  write_indexed(0x3CE, 0x0F, 0x05);
  write_indexed(0x3CE, 0x09, low8(bank * 16u));
}

// Graphics controller 0Dh: read bank in the high nibble, write bank in the low nibble.
void bank_ahead(uint8_t bank) { write_indexed(0x3CE, 0x0D, low8(bank * 16u | bank)); }

// Sequencer 0Eh: the chip reads bit 1 of the bank inverted, so it is flipped on the way in.
void bank_trident(uint8_t bank) { write_indexed(0x3C4, 0x0E, low8((bank ^ 2u) & 0x0Fu)); }

// Sequencer 06h: read bank in bits 3-5, write bank in bits 0-2, bits 6 and 7 kept.
void bank_genoa(uint8_t bank) {
  pc::outportb(0x3C4, 0x06);
  const uint8_t kept = pc::inportb(0x3C5) & 0xC0;
  const uint8_t b = bank & 7u;
  pc::outportb(0x3C5, low8(kept | b * 8u | b));
}

// Sequencer 0Eh: bank in bits 0-2 with bit 1 inverted, bits 4 to 7 kept.
void bank_poach(uint8_t bank) {
  pc::outportb(0x3C4, 0x0E);
  const uint8_t kept = pc::inportb(0x3C5) & 0xF0;
  pc::outportb(0x3C5, low8(kept | ((bank & 7u) ^ 2u)));
}

// Extended register B2h through 1CEh/1CFh: bank in bits 1-3; the bits of mask E1h are kept.
void bank_ati(uint8_t bank) {
  pc::outportb(0x1CE, 0xB2);
  const uint8_t kept = pc::inportb(0x1CF) & 0xE1;
  write_indexed(0x1CE, 0xB2, low8(kept | (bank & 7u) * 2u));
}

// VBE function 4F05h for window A, then window B. The bank number is given directly as the
// window position, which presumes a window granularity of 64 KB.
void bank_vesa(uint8_t bank) {
  for (uint16_t window = 0; window < 2; ++window) {
    pc::Registers regs;
    regs.set_ax(0x4F05);
    regs.set_bx(window);
    regs.set_dx(bank);
    pc::int86(0x10, regs);
  }
}

namespace {
constexpr std::array<BankRoutine, 10> bank_routines{
    bank_et4000, bank_et3000, bank_cirrus, bank_paradise, bank_ahead,
    bank_trident, bank_genoa, bank_poach, bank_ati, bank_vesa,
};
static_assert(bank_routines.size() == ADAPTER_VESA + 1);
}  // namespace

// With no adapter known (or a value outside the families) the routine in place stays.
void install_bank_routine() {
  if (graphics_state.adapter < bank_routines.size()) {
    graphics_state.bank_routine = bank_routines[graphics_state.adapter];
  }
}
