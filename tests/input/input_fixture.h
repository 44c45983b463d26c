// A freshly switched-on PC with the input subsystem's globals at their start values, and the
// helpers the input tests share: keys through the keyboard controller, time in milliseconds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/service_flags.h"
#include "input/time_base.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace input_test {

inline void switch_on(const pc::Profile& profile = pc::Profile{}) { loupe_test::fresh_machine(profile); }

inline void press(uint8_t scan_code) { pc::keyboard_byte(scan_code); }
inline void release(uint8_t scan_code) { pc::keyboard_byte(static_cast<uint8_t>(scan_code | 0x80)); }
inline void wait_ms(uint64_t milliseconds) { pc::advance_ns(milliseconds * 1'000'000u); }

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { switch_on(); }
};

}  // namespace input_test
