#include "tests/support/machine_fixture.h"

#include "display/graphics_state.h"
#include "input/service_flags.h"

namespace loupe_test {

void fresh_machine(const pc::Profile& profile) {
  pc::power_on(profile);
  pc::set_stdout_echo(false);
  graphics_state = GraphicsState{};
  service_flags = 0;
}

}  // namespace loupe_test
