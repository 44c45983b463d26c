// The SVGA adapter: its video memory, where loads and stores through the 64 KB window go, and the
// card family of the profile (card_*.cpp), which decodes its own bank registers into them.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/owner.h"
#include "platform/video/cards.h"

namespace pc {
namespace dev {

namespace {
constexpr uint32_t HALF = WINDOW_SIZE / 2;
}

void bios_out(uint16_t port, uint8_t value) { video_port_write(port, value); }

uint8_t bios_in(uint16_t port) {
  uint8_t value = 0xFF;
  video_port_read(port, value);
  return value;
}

void bios_out_indexed(uint16_t index_port, uint8_t index, uint8_t value) {
  bios_out(index_port, index);
  bios_out(static_cast<uint16_t>(index_port + 1), value);
}

uint8_t bios_in_indexed(uint16_t index_port, uint8_t index) {
  bios_out(index_port, index);
  return bios_in(static_cast<uint16_t>(index_port + 1));
}

// A bank switch in a graphics mode, with both banks inside video memory and no mirror to fold,
// places the window from the new bases directly: read back from the record just written, they
// would wait for the store to reach them.
void set_window_bases(uint32_t read, uint32_t write) {
  video.load_base = {read, read + HALF};
  video.store_base = {write, write + HALF};
  const uint32_t size = video.vram_size;
  if (video.mirrored == 0 && video.mode.graphics && size >= WINDOW_SIZE && read <= size - WINDOW_SIZE &&
      write <= size - WINDOW_SIZE) {
    // Each pair in one store: within a frame's copies every store of the switch waits its turn
    // behind the copy's.
    typedef uintptr_t PointerPair __attribute__((vector_size(2 * sizeof(uintptr_t))));
    const auto vram = reinterpret_cast<uintptr_t>(video.vram.data());
    const PointerPair loads{vram + read, vram + read + HALF};
    const PointerPair stores{vram + write, vram + write + HALF};
    std::memcpy(detail::window_loads, &loads, sizeof loads);
    std::memcpy(detail::window_stores, &stores, sizeof stores);
    return;
  }
  place_window();
}

void set_window_halves(uint32_t low, uint32_t high) {
  video.load_base = video.store_base = {low, high};
  place_window();
}

// Where the window reaches past the end of video memory, the addresses wrap to its start, as the
// card's address counter does. The bytes past the end are a mirror of the start, kept in step
// whenever the window moves (and whenever the host looks at video memory).
void fold_mirror() {
  if (video.mirrored == 0) return;
  std::memcpy(video.vram.data(), video.vram.data() + video.vram_size, video.mirrored);
  video.mirrored = 0;
}

// An address in video memory: a base past its end wraps around, as the address counter does. Banks
// within the memory, as nearly every bank selection is, need no division.
namespace {
uint32_t in_video_memory(uint32_t base) { return base < video.vram_size ? base : base % video.vram_size; }
}  // namespace

void place_window() {
  fold_mirror();
  if (video.mode.graphics) {
    uint32_t end = 0;
    for (int half = 0; half < 2; ++half) {
      const uint32_t load = in_video_memory(video.load_base[half]);
      const uint32_t store = in_video_memory(video.store_base[half]);
      end = std::max({end, load + HALF, store + HALF});
      detail::window_loads[half] = video.vram.data() + load;
      detail::window_stores[half] = video.vram.data() + store;
    }
    if (end > video.vram_size) {
      video.mirrored = end - video.vram_size;
      std::memcpy(video.vram.data() + video.vram_size, video.vram.data(), video.mirrored);
    }
  } else {
    // Nothing decodes the window: stores land where nothing ever loads them from, and loads come
    // from a page that reads 0xFF.
    for (int half = 0; half < 2; ++half) {
      detail::window_loads[half] = video.blank_window.data() + half * HALF;
      detail::window_stores[half] = video.lost_stores.data() + half * HALF;
    }
  }
}

void start_video() {
  const uint32_t kb = std::clamp<uint32_t>(owner.profile.vram_kb, 256, 8192);
  video.vram_size = kb * 1024;
  video.vram.assign(video.vram_size + WINDOW_SIZE, 0);  // room for the mirror of the start
  video.blank_window.assign(WINDOW_SIZE, 0xFF);
  video.lost_stores.assign(WINDOW_SIZE, 0);
  card().power_on();
  start_in_text_mode();
  video.power_on_dac = video.dac;
}

}  // namespace dev

DisplayMode display_mode() { return dev::video.mode; }
const uint8_t* video_memory() {
  dev::place_window();  // brings the mirror of the start back first
  return dev::video.vram.data();
}
uint32_t video_memory_size() { return dev::video.vram_size; }
const uint8_t* dac() { return dev::video.dac.data(); }
const uint8_t* power_on_dac() { return dev::video.power_on_dac.data(); }
uint8_t cursor_row() { return dev::video.cursor_row; }
uint8_t cursor_column() { return dev::video.cursor_col; }
uint32_t read_bank() { return dev::video.load_base[0] % dev::video.vram_size / dev::WINDOW_SIZE; }
uint32_t write_bank() { return dev::video.store_base[0] % dev::video.vram_size / dev::WINDOW_SIZE; }
const std::vector<uint16_t>& video_bios_calls() { return dev::video.bios_calls; }

}  // namespace pc
