// The banked screen: bank selection, single pixels, filled rectangles, whole-screen clear and copy.
//
// Whenever interrupts are enabled the adapter shows the bank recorded in current_bank, because the
// mouse pointer's handler relies on it: every recorded bank change happens with interrupts off,
// and the whole-screen operations, which move the window without recording it, keep interrupts off
// until they have put the recorded bank back.
#include "display/screen.h"

#include "platform/pc.h"

namespace {

constexpr uint32_t WINDOW_BYTES = 65536;

// Programs the adapter; nothing is installed before the first mode set.
void program_bank(uint8_t bank) {
  if (graphics_state.bank_routine != nullptr) graphics_state.bank_routine(bank);
}

// Records the bank and programs the adapter in one interrupts-off section.
void record_and_program(uint8_t bank) {
  pc::disable();
  graphics_state.current_bank = bank;
  program_bank(bank);
  pc::enable();
}

// The linear address of a screen pixel, formed in 32 bits from the 16-bit coordinates.
uint32_t linear_address(uint16_t x, uint16_t y) {
  return static_cast<uint32_t>(y) * graphics_state.screen_width + x;
}

}  // namespace

void select_bank(uint8_t bank) { record_and_program(bank); }

void put_pixel(uint16_t x, uint16_t y, uint8_t colour) {
  const uint32_t address = linear_address(x, y);
  const auto bank = static_cast<uint8_t>(address >> 16);
  if (bank != graphics_state.current_bank) record_and_program(bank);
  pc::window_poke(static_cast<uint16_t>(address), colour);
}

uint8_t get_pixel(uint16_t x, uint16_t y) {
  const uint32_t address = linear_address(x, y);
  const auto bank = static_cast<uint8_t>(address >> 16);
  if (bank != graphics_state.current_bank) record_and_program(bank);
  return pc::window_peek(static_cast<uint16_t>(address));
}

// Fills the rectangle row by row, following the window offset from row to row and selecting the
// next bank exactly when a row reaches or passes the end of the window.
void fill_screen_rect(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
  const uint32_t address = linear_address(x, y);
  auto bank = static_cast<uint8_t>(address >> 16);
  uint32_t offset = address & 0xFFFF;
  const uint8_t colour = graphics_state.colour;
  const uint16_t screen_width = graphics_state.screen_width;
  select_bank(bank);
  const auto end_row = static_cast<uint16_t>(y + height);
  for (uint16_t row = y; row < end_row; ++row) {
    if (offset + width >= WINDOW_BYTES) {
      // The row straddles (or ends at) the window's end: finish it at the start of the next bank.
      pc::window_fill(offset, colour, WINDOW_BYTES - offset);
      bank = static_cast<uint8_t>(bank + 1);
      select_bank(bank);
      pc::window_fill(0, colour, offset + width - WINDOW_BYTES);
      offset = (offset + screen_width) % WINDOW_BYTES;
    } else {
      pc::window_fill(offset, colour, width);
      offset += screen_width;
      if (offset >= WINDOW_BYTES) {
        offset -= WINDOW_BYTES;
        bank = static_cast<uint8_t>(bank + 1);
        select_bank(bank);
      }
    }
  }
}

// Fills every bank whole, the part of the last one beyond the visible screen as well, in 32-bit
// words.
void clear_screen(uint8_t colour) {
  pc::disable();
  for (uint32_t bank = 0; bank < graphics_state.bank_count; ++bank) {
    program_bank(static_cast<uint8_t>(bank));
    pc::window_fill32(0, colour * 0x01010101u, WINDOW_BYTES / 4);
  }
  program_bank(graphics_state.current_bank);
  pc::enable();
}

// Copies a screen_width x screen_height image bank by bank; the last bank takes what is left.
// Every count is a multiple of 4 in the system's modes, so the copies move whole 32-bit words.
// With no graphics geometry (bank_count 0) there is no screen to copy to and nothing is read.
void put_screen_image(const uint8_t* image) {
  pc::disable();
  const uint8_t bank_count = graphics_state.bank_count;
  if (bank_count > 0) {
    uint32_t done = 0;
    for (uint32_t bank = 0; bank + 1 < bank_count; ++bank) {
      program_bank(static_cast<uint8_t>(bank));
      pc::window_put(0, image + done, WINDOW_BYTES);
      done += WINDOW_BYTES;
    }
    const uint32_t screen_bytes =
        static_cast<uint32_t>(graphics_state.screen_width) * graphics_state.screen_height;
    const uint32_t rest = screen_bytes % WINDOW_BYTES == 0 ? WINDOW_BYTES : screen_bytes % WINDOW_BYTES;
    program_bank(static_cast<uint8_t>(bank_count - 1));
    pc::window_put(0, image + done, rest);
  }
  program_bank(graphics_state.current_bank);
  pc::enable();
}
