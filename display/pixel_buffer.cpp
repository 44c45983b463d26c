// Operations on memory images, addressed with the buffer size in the graphics state.
#include "display/screen.h"
#include "platform/pc.h"

void buffer_put_pixel(PixelBuffer buffer, uint16_t x, uint16_t y, uint8_t colour) {
  if (x >= graphics_state.buffer_width || y >= graphics_state.buffer_height) return;
  buffer[static_cast<uint32_t>(y) * graphics_state.buffer_width + x] = colour;
}

void clear_buffer(PixelBuffer buffer, uint8_t colour) {
  const uint32_t bytes = static_cast<uint32_t>(graphics_state.buffer_width) * graphics_state.buffer_height;
  if (bytes > 0) pc::mem_set(buffer, colour, bytes);
}

// A plain copy between two memory images (overlap-safe, so a caller's overlap cannot corrupt).
void copy_bytes(uint8_t* destination, const uint8_t* source, uint32_t count) {
  if (count > 0) pc::mem_copy(destination, source, count);
}
