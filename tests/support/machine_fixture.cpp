#include "tests/support/machine_fixture.h"

#include <cstring>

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
  // The system's own records below the application, as at program start.
  graphics_state = GraphicsState{};
  service_flags = 0;
  dos_buffer = DosBuffer{};
  for (auto& entry : key_state_table) entry = 0;
  key_poll_state = KeyPollState{};
  saved_keyboard_vector = {};
  tick_counter = 0;
  clock_rate = 99.0f;
  saved_timer_vector = {};
  mouse_state = MouseState{};
  reset_font_registry();
  caret_state = CaretState{};
  mode_indicator_saved = 0;
  std::memset(mode_indicator_save_area, 0, sizeof mode_indicator_save_area);
}

}  // namespace loupe_test
