#include "tests/support/machine_fixture.h"

#include "display/adapter.h"
#include "display/graphics_state.h"
#include "editor/caret.h"
#include "editor/mode_indicator.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/service_flags.h"
#include "input/time_base.h"
#include "text/font_registry.h"

namespace loupe_test {

void fresh_machine(const pc::Profile& profile) {
  pc::set_frame_hook(nullptr);
  pc::power_on(profile);
  pc::set_stdout_echo(false);
  // The system's own records below the application, as at program start: each module puts its
  // own back.
  reset_graphics_state();
  reset_vesa_calls();
  reset_service_flags();
  reset_keyboard_handler();
  reset_time_base();
  reset_mouse();
  reset_font_registry();
  reset_caret();
  reset_mode_indicator();
}

}  // namespace loupe_test
