#include "tests/support/machine_fixture.h"

#include "display/reset.h"
#include "editor/reset.h"
#include "input/reset.h"
#include "text/reset.h"

namespace loupe_test {

void fresh_machine(const pc::Profile& profile) {
  pc::set_frame_hook(nullptr);
  pc::power_on(profile);
  pc::set_stdout_echo(false);
  // The system's own records below the application, as at program start: each library puts its
  // own back.
  reset_display();
  reset_input();
  reset_text();
  reset_editor();
}

}  // namespace loupe_test
