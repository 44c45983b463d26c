// What a whole run of the program leaves behind when it has put everything back: no service in
// force, text mode 3 with the start palette, the vectors and the mouse driver's routine as at
// power-on, no DOS memory block and no heap block still held.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "input/service_flags.h"
#include "platform/machine.h"

namespace loupe_test {

inline void expect_everything_put_back() {
  EXPECT_EQ(service_flags, 0);
  EXPECT_FALSE(pc::display_mode().graphics);
  EXPECT_EQ(pc::display_mode().bios_mode, 3);
  EXPECT_EQ(std::memcmp(pc::dac(), pc::power_on_dac(), 768), 0) << "the start palette is back";
  EXPECT_TRUE(pc::vectors_as_at_power_on());
  EXPECT_TRUE(pc::dos_blocks().empty());
  EXPECT_EQ(pc::live_allocations(), 0u);
}

}  // namespace loupe_test
