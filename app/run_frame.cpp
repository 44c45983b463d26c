// The frame of a run: the palette of program start, the services in force and the order in
// which they go, and the buffers of the run.
#include "app/run_frame.h"

#include "app/convex_lens.h"
#include "display/adapter.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/service_flags.h"
#include "input/time_base.h"
#include "platform/pc.h"
#include "text/file_font.h"
#include "text/font_registry.h"

Palette start_palette;
PixelBuffer picture = nullptr;
PixelBuffer lens_save_image = nullptr;

namespace {

void free_buffer(PixelBuffer& buffer) {
  pc::mem_free(buffer);
  buffer = nullptr;
}

}  // namespace

void save_start_palette() {
  read_palette(start_palette);
  service_flags = static_cast<uint8_t>(service_flags | SERVICE_PALETTE_SAVED);
}

// The remove routines test their own bits as well; the tests here keep shut_down from calling
// anything that was never put in place.
void shut_down() {
  if (service_flags & SERVICE_KEYBOARD) remove_keyboard();
  if (service_flags & SERVICE_MOUSE) mouse_shutdown();
  if (service_flags & SERVICE_PALETTE_SAVED) {
    write_palette(start_palette);
    service_flags = static_cast<uint8_t>(service_flags & ~SERVICE_PALETTE_SAVED);
  }
  if (service_flags & SERVICE_TICKS) remove_tick_counter();
  if (service_flags & SERVICE_FONTS) close_font_registry();
  if (graphics_state.adapter == ADAPTER_VESA) free_dos_buffer();
}

void free_run_buffers() {
  free_buffer(picture);
  free_buffer(lens_save_image);
  free_buffer(file_font_buffer);
  free_lens_work_images();
}

void reset_run_frame() {
  free_run_buffers();
  start_palette = Palette{};
}

bool start_display() {
  save_start_palette();
  detect_adapter();
  if (enter_svga_640x480()) return true;
  shut_down();
  return false;
}
