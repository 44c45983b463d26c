// The host's command line: the machine profile and how to run it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace host {

struct Options {
  pc::Profile profile;
  bool headless = false;
  std::string data_dir;
};

}  // namespace host
