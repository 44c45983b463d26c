// Copies of the system's global records for a host to report.
#include "app/observation.h"

#include <iterator>

#include "app/demonstration.h"
#include "display/graphics_state.h"
#include "input/mouse.h"
#include "input/service_flags.h"

namespace {

// The families in the order of their AdapterId values.
constexpr const char* ADAPTER_NAMES[] = {"et4000", "et3000", "cirrus", "paradise", "ahead",
                                        "trident", "genoa", "poach", "ati", "vesa"};
// Only the count is checked: ten names require ADAPTER_VESA to be 9, but two names swapped would
// still compile, so a new family needs its name at its own id's position.
static_assert(std::size(ADAPTER_NAMES) == ADAPTER_VESA + 1, "one name per adapter family");

// Returns string literals, which outlive any observation holding them; equal ids give the same
// pointer, which is what the observation's defaulted comparison looks at.
const char* name_of_adapter(AdapterId adapter) {
  // The bound is tested before indexing: id 9 gives "vesa", while 10 falls through to the checks
  // below.
  if (adapter < std::size(ADAPTER_NAMES)) return ADAPTER_NAMES[adapter];
  if (adapter == ADAPTER_NONE) return "none";
  return "unknown";
}

}  // namespace

SystemObservation observe_system() {
  const GraphicsState& g = graphics_state;
  // Starts from the member defaults, so a field added to the structs but not copied below silently
  // keeps its default.
  SystemObservation seen;
  seen.graphics.mode = g.mode;
  seen.graphics.adapter = g.adapter;
  seen.graphics.adapter_name = name_of_adapter(g.adapter);
  seen.graphics.current_bank = g.current_bank;
  seen.graphics.colour = g.colour;
  seen.graphics.face_colour = g.face_colour;
  seen.graphics.bevel_left_colour = g.bevel_left_colour;
  seen.graphics.bevel_top_colour = g.bevel_top_colour;
  seen.graphics.bevel_right_colour = g.bevel_right_colour;
  seen.graphics.bevel_bottom_colour = g.bevel_bottom_colour;
  seen.graphics.screen_width = g.screen_width;
  seen.graphics.screen_height = g.screen_height;
  seen.graphics.buffer_width = g.buffer_width;
  seen.graphics.buffer_height = g.buffer_height;
  seen.graphics.bank_count = g.bank_count;
  // Reduced to whether a routine is set, so no code address enters the copy or its comparisons.
  seen.graphics.bank_routine_set = g.bank_routine != nullptr;
  seen.pointer.x = mouse_state.x;
  seen.pointer.y = mouse_state.y;
  seen.pointer.buttons = mouse_state.buttons;
  seen.pointer.initialised = mouse_state.initialised;
  seen.pointer.visible = mouse_state.visible;
  seen.pointer.shape = mouse_state.shape;
  seen.pointer.event_state = mouse_state.event_state;
  seen.service_flags = service_flags;
  seen.lens_frames_shown = lens_frames_shown;
  return seen;
}
