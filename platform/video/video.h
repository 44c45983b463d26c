// The video card (the files of platform/video/): video memory and the window's decode
// (adapter.cpp, window.cpp), the VGA registers (vga_ports.cpp), the video BIOS with its VBE
// functions (video_bios.cpp, vbe_bios.cpp) and DOS's console output through it.
//
// Only platform/ includes this.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "platform/pc.h"

namespace pc::dev {

constexpr uint32_t WINDOW_SIZE = 65536;

// The cards' extension registers that live outside the VGA's sequencer and graphics controller
// files (the others sit there at their own indexes). Each card's file says what the bits mean.
struct AtiRegisters {
  uint8_t index = 0;                   // 1CEh
  std::array<uint8_t, 256> extended{}; // behind 1CFh
  bool operator==(const AtiRegisters&) const = default;
};
struct TridentRegisters {
  bool new_mode = true;
  uint8_t new_mode_control_1 = 0x02;   // SR0Eh in the new set
  uint8_t old_mode_control_2 = 0x00;   // SR0Eh in the old set
  bool operator==(const TridentRegisters&) const = default;
};
struct CardRegisters {
  uint8_t segment_select = 0;          // the Tseng Labs cards' 3CDh
  AtiRegisters ati;
  TridentRegisters trident;
  bool operator==(const CardRegisters&) const = default;
};

// Part of the machine record (machine_state.h).
struct Video {
  std::vector<uint8_t> vram;           // video memory plus a guard bank
  uint32_t vram_size = 0;              // without the guard
  std::array<uint8_t, 768> dac{};
  uint8_t dac_address = 0;             // the DAC's one address register
  uint8_t dac_step = 0;                // red, green or blue of the entry in transfer
  uint8_t dac_state = 0;               // 0 after a write address, 3 after a read address
  std::array<uint8_t, 3> dac_read_latch{}, dac_write_latch{};
  uint8_t seq_index = 0, gr_index = 0;
  std::array<uint8_t, 256> seq{}, gr{};
  // Where the window's two 32 KB halves (offsets 0 and 8000h) load from and store to, in bytes of
  // video memory; a card with one window keeps each second half 32 KB after the first. A bank
  // switch writes all four in one 16-byte store, which aligned never straddles a page: split
  // across two, it cost each switch about 4 ns.
  alignas(16) std::array<uint32_t, 2> load_base{0, 0x8000};
  std::array<uint32_t, 2> store_base{0, 0x8000};
  uint32_t mirrored = 0;               // bytes past the end that mirror the start (see place_window)
  DisplayMode mode;
  std::vector<uint8_t> blank_window;   // what loads give outside graphics modes (0xFF)
  std::vector<uint8_t> lost_stores;    // where stores go outside graphics modes
  std::vector<uint16_t> bios_calls;
  std::array<uint8_t, 768> power_on_dac{};
  uint8_t cursor_row = 0, cursor_col = 0;
  CardRegisters cards;
  bool operator==(const Video&) const = default;
};
extern Video& video;
// Power-on: video memory of the profile's size, the card's registers as its BIOS's self-test
// leaves them, the ROM image and text mode 3.
void start_video();
void place_window();  // point loads and stores through the window where the card decodes them
void fold_mirror();
// One window: loads from video memory at `read`, stores to `write` (bytes).
void set_window_bases(uint32_t read, uint32_t write);
// Two halves: offsets 0-7FFFh at `low`, 8000h-FFFFh at `high`, loads and stores alike.
void set_window_halves(uint32_t low, uint32_t high);
bool video_port_read(uint16_t port, uint8_t& value);
bool video_port_write(uint16_t port, uint8_t value);
void video_bios(Registers& regs, uint16_t& es);
// INT 10h function 00h, and the mode it sets (video_bios.cpp).
bool set_bios_mode(uint8_t number, bool clear);
void enter_mode(uint16_t number, bool graphics, uint16_t width, uint16_t height, bool clear);
// Where the video BIOS ROM is, or 0 when there is none.
uint32_t video_rom_address();
// The VESA BIOS Extensions (vbe_bios.cpp): INT 10h AH = 4Fh, and their tables in the ROM.
void vbe_bios(Registers& regs, uint16_t es);
void write_vbe_rom_data(uint8_t* rom);
void start_in_text_mode();  // the ROM image and the power-on mode 3
// DOS's console output through the BIOS teletype (console_output.cpp): in a text mode the bytes
// appear at the cursor, which moves on; newline, carriage return, backspace, tab and bell act as
// on the console, and the screen scrolls at the bottom.
void console_output(const char* text);

}  // namespace pc::dev
