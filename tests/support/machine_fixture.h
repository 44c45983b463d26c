// A fresh emulated PC and fresh system globals for every test.
#pragma once

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace loupe_test {

// Powers the machine on with the given profile and puts the global records of the display, input,
// text and editor subsystems back to their values at program start (the application's own are
// reset by the app tests' fixture on top of this).
void fresh_machine(const pc::Profile& profile = pc::Profile{});

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh_machine(); }
};

}  // namespace loupe_test
