// The page's frontend: browser input in, the canvas and the kept screens out, and the yields that
// keep the browser's thread free.
#include "host/web/web_frontend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "host/frontend/screen_placement.h"
#include "host/run/state_dump.h"
#include "host/screen/screen_image.h"
#include "host/screen/screen_mouse.h"
#include "host/screen/text_blink.h"
#include "host/script/script.h"
#include "host/web/dom_keymap.h"
#include "platform/machine.h"

// The page's side (host/web/loupe_library.js).
extern "C" {
void loupe_wait(int until_animation_frame, int still, double emulated_seconds, double retraces);
void loupe_show(const uint8_t* rgba, int width, int height, int first_row, int rows, int graphics,
                double emulated_seconds, int bios_mode);
void loupe_keep_shot(double seconds, double emulated_seconds, int width, int height, const uint8_t* pixels,
                     const uint8_t* palette, const uint8_t* dac, const char* screen_hash, const char* dac_hash);
}

namespace host {

namespace {

constexpr const char* CANVAS = "#loupe-canvas";
// The longest the machine keeps the browser's thread: most of a 60 Hz display frame.
constexpr double BUSY_LIMIT_MS = 12.0;
// How often a run that is behind the host clock (or not paced) shows a new screen.
constexpr double PRESENT_INTERVAL_MS = 1000.0 / 60;
// Ahead of the host clock by more than this, a real-time run waits for the browser's next frame.
constexpr double AHEAD_LIMIT_MS = 1.0;
// Behind it by more than this, a real-time run stops trying to catch up.
constexpr double BEHIND_LIMIT_MS = 250.0;

WebFrontend& frontend_of(void* user_data) { return *static_cast<WebFrontend*>(user_data); }

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void* user_data) {
  const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (dom_key_bytes(event->code, pressed).empty() && dom_key_bytes(event->code, true).empty()) return EM_FALSE;
  frontend_of(user_data).key(event->code, pressed);
  return EM_TRUE;  // the key is the emulated PC's: no scrolling, no browser help on F1
}

EM_BOOL on_mouse_move(int, const EmscriptenMouseEvent* event, void* user_data) {
  EmscriptenPointerlockChangeEvent lock{};
  if (emscripten_get_pointerlock_status(&lock) == EMSCRIPTEN_RESULT_SUCCESS && lock.isActive) {
    frontend_of(user_data).mouse_moved_by(event->movementX, event->movementY);
  } else {
    frontend_of(user_data).mouse_at(event->targetX, event->targetY);
  }
  return EM_FALSE;
}

EM_BOOL on_mouse_button(int type, const EmscriptenMouseEvent* event, void* user_data) {
  frontend_of(user_data).mouse_button(event->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
  return EM_FALSE;  // a press also focuses the canvas, so its keys come to the machine
}

EM_BOOL on_focus_lost(int, const EmscriptenFocusEvent*, void* user_data) {
  frontend_of(user_data).release_held_keys();
  return EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void* user_data) {
  if (event->hidden) frontend_of(user_data).release_held_keys();
  return EM_FALSE;
}

void listen(WebFrontend* frontend, bool on) {
  void* user = on ? frontend : nullptr;
  const auto key = on ? on_key : nullptr;
  const auto move = on ? on_mouse_move : nullptr;
  const auto button = on ? on_mouse_button : nullptr;
  const auto blur = on ? on_focus_lost : nullptr;
  emscripten_set_keydown_callback(CANVAS, user, true, key);
  emscripten_set_keyup_callback(CANVAS, user, true, key);
  emscripten_set_mousemove_callback(CANVAS, user, true, move);
  emscripten_set_mousedown_callback(CANVAS, user, true, button);
  // A button let go outside the canvas is let go all the same.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, user, true, button);
  emscripten_set_blur_callback(CANVAS, user, true, blur);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, true, blur);
  emscripten_set_visibilitychange_callback(user, true, on ? on_visibility : nullptr);
}

uint8_t button_bit(int dom_button) {
  switch (dom_button) {
    case 0: return 1;  // left
    case 2: return 2;  // right
    case 1: return 4;  // middle
    default: return 0;
  }
}

}  // namespace

WebFrontend::WebFrontend(WebSettings settings)
    : settings_(std::move(settings)) {
  std::sort(settings_.shot_seconds.begin(), settings_.shot_seconds.end());
}

WebFrontend::~WebFrontend() {
  if (running_) listen(this, false);
}

void WebFrontend::start() {
  input_.clear();
  down_keys_.clear();
  held_keys_ = HeldKeys();
  buttons_ = 0;
  next_shot_ = 0;
  shown_ = ScreenImage{};
  shown_graphics_ = false;
  origin_ms_ = last_yield_ms_ = emscripten_get_now();
  due_ = Due::nothing;
  running_ = true;
  listen(this, true);
  // Long work between two retraces (a free processor and bus draw frames at no emulated cost)
  // gives the thread back too, without showing the half-drawn screen.
  pc::set_busy_hook([this] {
    if (running_ && due_ == Due::nothing && emscripten_get_now() - last_yield_ms_ >= BUSY_LIMIT_MS) {
      due_ = Due::browser_tasks;
      pc::request_yield();
    }
  });
  // The thread goes back where the program's own code called the machine, never from inside
  // the machine's work: the only calls that Asyncify must be able to suspend are the program's
  // calls to the few functions that offer the turn.
  pc::set_yield_hook([this] { take_turn(); });
  present();
}

FrameResult WebFrontend::frame() {
  if (!running_) return FrameResult::carry_on;
  const uint64_t at = pc::now_ns();
  const uint64_t reads = pc::counters().clock_reads;
  for (Input& in : input_) {
    switch (in.kind) {
      case Input::Kind::key:
        held_keys_.press(in.a, in.b != 0, [bytes = std::move(in.bytes)] {
          for (const uint8_t byte : bytes) pc::keyboard_byte(byte);
        }, at, reads);
        break;
      // Motion waits behind a button's release kept back, so a click lands where it was made.
      case Input::Kind::mouse_place:
        held_keys_.other([x = in.a, y = in.b] { place_mouse_on_picture(x, y); }, at, reads);
        break;
      case Input::Kind::mouse_motion:
        held_keys_.other([dx = in.a, dy = in.b] { pc::mouse_motion(dx, dy); }, at, reads);
        break;
      case Input::Kind::mouse_buttons:
        held_keys_.buttons(static_cast<uint8_t>(in.a), [](uint8_t mask) { pc::mouse_buttons(mask); }, at, reads);
        break;
    }
  }
  input_.clear();
  held_keys_.due(at, reads);

  const uint64_t now = pc::now_ns();
  const auto& shots = settings_.shot_seconds;
  while (next_shot_ < shots.size() && now >= static_cast<uint64_t>(std::llround(shots[next_shot_] * 1e9))) {
    keep_shot(shots[next_shot_++]);
  }

  const double emulated_ms = static_cast<double>(pc::now_ns()) / 1e6;
  if (settings_.real_time && emscripten_get_now() - origin_ms_ > emulated_ms + BEHIND_LIMIT_MS) {
    // Far behind the host clock (a page in the background gets no frames): carry on from here
    // rather than racing to catch up.
    origin_ms_ = emscripten_get_now() - emulated_ms;
  }
  if (ahead_of_host()) {
    // Ahead of the host clock: show this frame, and wait for the browser's frames to catch up.
    present();
    due_ = Due::host_clock;
    pc::request_yield();
  } else {
    // Behind (or not paced): a new screen once a display frame, and the thread back to the
    // browser after most of one.
    if (emscripten_get_now() - last_present_ms_ >= PRESENT_INTERVAL_MS) present();
    if (emscripten_get_now() - last_yield_ms_ >= BUSY_LIMIT_MS) {
      present();
      if (due_ == Due::nothing) due_ = Due::browser_tasks;
      pc::request_yield();
    }
  }
  return FrameResult::carry_on;
}

bool WebFrontend::ahead_of_host() const {
  return settings_.real_time &&
         static_cast<double>(pc::now_ns()) / 1e6 > emscripten_get_now() - origin_ms_ + AHEAD_LIMIT_MS;
}

void WebFrontend::take_turn() {
  const Due due = std::exchange(due_, Due::nothing);
  if (!running_ || due == Due::nothing) return;
  if (due == Due::host_clock) {
    do {
      yield(true);
    } while (running_ && ahead_of_host());
  } else {
    yield(settings_.real_time);
  }
}

void WebFrontend::stop() {
  if (!running_) return;
  present();
  listen(this, false);
  pc::set_busy_hook(nullptr);
  pc::set_yield_hook(nullptr);
  due_ = Due::nothing;
  running_ = false;
}

void WebFrontend::yield(bool until_animation_frame) {
  loupe_wait(until_animation_frame ? 1 : 0, still_ ? 1 : 0, static_cast<double>(pc::now_ns()) / 1e9,
             static_cast<double>(pc::counters().retraces));
  last_yield_ms_ = emscripten_get_now();
}

void WebFrontend::present() {
  last_present_ms_ = emscripten_get_now();
  const pc::DisplayMode mode = pc::display_mode();
  if (mode.graphics && present_in_place(mode)) return;
  ScreenImage image = capture_screen(text_blink_at_frame(pc::counters().retraces));
  // Of a screen like the one shown (its size and colours), only the band of rows that changed is
  // converted and drawn again: a still screen costs the browser nothing, a moving lens over a
  // still picture a band of rows.
  const bool same_layout = image.width == shown_.width && image.height == shown_.height &&
                           image.pixels.size() == shown_.pixels.size() && image.palette == shown_.palette;
  const RowBand band = same_layout ? changed_rows(image, shown_) : RowBand{0, image.height};
  still_ = band.first >= band.end;
  if (still_) return;
  if (!same_layout) {
    // Each index's colour as the four bytes red, green, blue, opaque that the page's ImageData
    // holds (WebAssembly's memory is little-endian).
    for (std::size_t i = 0; i < colours_.size(); ++i) {
      colours_[i] = 0xFF000000u | uint32_t{image.palette[i * 3 + 2]} << 16 | uint32_t{image.palette[i * 3 + 1]} << 8 |
                    image.palette[i * 3];
    }
    rgba_.assign(std::size_t{image.width} * image.height, 0);
  }
  shown_ = std::move(image);
  shown_graphics_ = mode.graphics;
  show_band(band, mode);
}

bool WebFrontend::present_in_place(const pc::DisplayMode& mode) {
  // A graphics screen of the size and colours of the one shown is compared where it lies in video
  // memory, and only its changed band copied: most turns find the screen as it was, and a copy of
  // the whole screen at each would cost more than the comparison.
  const std::size_t size = std::size_t{mode.width} * mode.height;
  if (!shown_graphics_ || mode.width != shown_.width || mode.height != shown_.height || shown_.pixels.size() != size ||
      pc::video_memory_size() < size) {
    return false;
  }
  const uint8_t* dac = pc::dac();
  for (std::size_t i = 0; i < shown_.palette.size(); ++i) {
    if (shown_.palette[i] != dac_to_8bit(dac[i])) return false;
  }
  const uint8_t* vram = pc::video_memory();
  const RowBand band = changed_rows(vram, shown_);
  still_ = band.first >= band.end;
  if (still_) return true;
  const std::size_t from = static_cast<std::size_t>(band.first) * shown_.width;
  const std::size_t to = static_cast<std::size_t>(band.end) * shown_.width;
  std::copy(vram + from, vram + to, shown_.pixels.begin() + static_cast<std::ptrdiff_t>(from));
  show_band(band, mode);
  return true;
}

void WebFrontend::show_band(RowBand band, const pc::DisplayMode& mode) {
  const std::size_t from = static_cast<std::size_t>(band.first) * shown_.width;
  const std::size_t to = static_cast<std::size_t>(band.end) * shown_.width;
  for (std::size_t i = from; i < to; ++i) rgba_[i] = colours_[shown_.pixels[i]];
  loupe_show(reinterpret_cast<const uint8_t*>(rgba_.data()), shown_.width, shown_.height, band.first,
             band.end - band.first, mode.graphics ? 1 : 0, static_cast<double>(pc::now_ns()) / 1e9, mode.bios_mode);
}

void WebFrontend::keep_shot(double seconds) {
  const ScreenImage image = capture_screen();
  const std::string screen_hash = fnv1a_hex(image.pixels.data(), image.pixels.size());
  const std::string dac_hash = fnv1a_hex(pc::dac(), 768);
  loupe_keep_shot(seconds, static_cast<double>(pc::now_ns()) / 1e9, image.width, image.height, image.pixels.data(),
                  image.palette.data(), pc::dac(), screen_hash.c_str(), dac_hash.c_str());
}

void WebFrontend::queue_key(const std::string& code, bool pressed) {
  const std::vector<uint8_t> make = dom_key_bytes(code, true);
  // The key's id for the hold: its make code.
  int id = 0;
  for (std::size_t i = 0; i < make.size() && i < 3; ++i) id = id << 8 | make[i];
  input_.push_back({Input::Kind::key, id, pressed ? 1 : 0, dom_key_bytes(code, pressed)});
}

void WebFrontend::key(const char* code, bool pressed) {
  const auto down = std::find(down_keys_.begin(), down_keys_.end(), code);
  if (pressed && down == down_keys_.end()) down_keys_.emplace_back(code);
  if (!pressed) {
    if (down == down_keys_.end()) return;  // went down before the page had the focus
    down_keys_.erase(down);
  }
  // Auto-repeat (a key down that is held already) sends the make code again, as the keyboard's
  // typematic repeat does.
  queue_key(code, pressed);
}

void WebFrontend::release_held_keys() {
  // Keys held when the page loses the focus would never see their release: release them now.
  for (const std::string& code : down_keys_) queue_key(code, false);
  down_keys_.clear();
  if (buttons_ != 0) {
    buttons_ = 0;
    input_.push_back({Input::Kind::mouse_buttons, 0, 0, {}});
  }
}

void WebFrontend::mouse_at(double css_x, double css_y) {
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size(CANVAS, &css_w, &css_h);
  if (css_w <= 0 || css_h <= 0 || shown_.width == 0) return;
  Placement placement;
  placement.rect = {0, 0, static_cast<int>(std::lround(css_w * 16)), static_cast<int>(std::lround(css_h * 16))};
  const ScreenPoint point = screen_point_at(placement, shown_.width, shown_.height, static_cast<int>(std::lround(css_x * 16)),
                                            static_cast<int>(std::lround(css_y * 16)));
  input_.push_back({Input::Kind::mouse_place, point.x, point.y, {}});
}

void WebFrontend::mouse_moved_by(double css_dx, double css_dy) {
  double css_w = 0, css_h = 0;
  emscripten_get_element_css_size(CANVAS, &css_w, &css_h);
  if (css_w <= 0 || css_h <= 0 || shown_.width == 0) return;
  // Host motion scaled to picture pixels, so the emulated pointer keeps pace with the hand.
  motion_carry_x_ += css_dx * shown_.width / css_w;
  motion_carry_y_ += css_dy * shown_.height / css_h;
  const double whole_x = std::trunc(motion_carry_x_), whole_y = std::trunc(motion_carry_y_);
  motion_carry_x_ -= whole_x;
  motion_carry_y_ -= whole_y;
  if (whole_x != 0 || whole_y != 0) {
    input_.push_back({Input::Kind::mouse_motion, static_cast<int>(whole_x), static_cast<int>(whole_y), {}});
  }
}

void WebFrontend::mouse_button(int dom_button, bool pressed) {
  const uint8_t bit = button_bit(dom_button);
  if (bit == 0) return;
  const uint8_t buttons = pressed ? static_cast<uint8_t>(buttons_ | bit) : static_cast<uint8_t>(buttons_ & ~bit);
  if (buttons == buttons_) return;
  buttons_ = buttons;
  input_.push_back({Input::Kind::mouse_buttons, buttons, 0, {}});
}

}  // namespace host
