// A freshly switched-on PC with the display subsystem's globals at their start values, and the
// helpers the display tests share to look at the screen as the monitor sees it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/adapter.h"
#include "display/graphics_state.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace display_test {

inline void switch_on(const pc::Profile& profile = pc::Profile{}) {
  loupe_test::fresh_machine(profile);
  dos_buffer = DosBuffer{};
  clear_real_mode_registers();
}

inline pc::Profile profile_of(pc::Chipset chipset, bool vbe = true) {
  pc::Profile profile;
  profile.chipset = chipset;
  profile.vbe = vbe;
  return profile;
}

// The byte of video memory at a linear screen address.
inline uint8_t screen_byte(uint32_t address) { return pc::video_memory()[address]; }

// The characters of a text-screen row up to its first zero byte, without trailing blanks; and
// one cell's bytes.
inline std::string text_row(uint32_t row) {
  const uint8_t* cells = pc::linear(0xB8000 + row * 160);
  std::string text;
  for (uint32_t c = 0; c < 80 && cells[2 * c] != 0; ++c) text += static_cast<char>(cells[2 * c]);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
inline uint8_t text_char(uint32_t row, uint32_t column) { return pc::linear(0xB8000 + row * 160 + 2 * column)[0]; }
inline uint8_t text_attribute(uint32_t row, uint32_t column) { return pc::linear(0xB8000 + row * 160 + 2 * column)[1]; }

// The BIOS mode numbers (AH 00h calls) the program asked for, in order.
inline std::vector<uint16_t> mode_sets_since(std::size_t first_call) {
  std::vector<uint16_t> modes;
  const auto& calls = pc::video_bios_calls();
  for (std::size_t i = first_call; i < calls.size(); ++i) {
    if ((calls[i] >> 8) == 0x00 || calls[i] == 0x4F02) modes.push_back(calls[i]);
  }
  return modes;
}

inline std::size_t dos_blocks_held() { return pc::dos_blocks().size(); }

// Every test starts on a freshly switched-on default machine (ET4000 with VBE, ROM at C000h).
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { switch_on(); }

  // 640 x 480 x 256 on the machine's own family, without the self-test.
  void enter_640x480(AdapterId adapter = ADAPTER_ET4000) {
    graphics_state.adapter = adapter;
    ASSERT_TRUE(set_mode(MODE_640X480));
    ASSERT_TRUE(pc::display_mode().graphics);
  }
};

}  // namespace display_test
