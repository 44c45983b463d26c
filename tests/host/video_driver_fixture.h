// Test helper: a fixture run once per SDL video driver (the parameter), "dummy" everywhere and
// "x11" where an X display is there (under xvfb-run), with a fresh machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/machine_fixture.h"

namespace loupe_test {

class VideoDriverTest : public ::testing::TestWithParam<const char*> {
 protected:
  // A fixture deriving from this one returns from its own SetUp when IsSkipped().
  void SetUp() override {
    driver_ = GetParam();
    if (driver_ == "x11") {
      const char* display = std::getenv("DISPLAY");
      if (!display || !*display) GTEST_SKIP() << "no X display here: run under xvfb-run to test the real window";
    }
    setenv("SDL_VIDEODRIVER", driver_.c_str(), 1);
    fresh_machine();
  }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

  std::string driver_;
};

}  // namespace loupe_test
