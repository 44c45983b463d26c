// The SDL2 window: a streaming texture at the emulated screen's size, scaled by the renderer;
// host keys as scan codes, the host pointer as the emulated mouse, and the window's hotkeys.
#include "host/window/sdl_window.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "host/screen/message_panel.h"
#include "host/window/sdl_display_faults.h"
#include "host/window/sdl_keymap.h"
#include "host/window/sdl_library.h"

namespace host {

namespace {

constexpr int MIN_WINDOW_WIDTH = 320;
constexpr int MIN_WINDOW_HEIGHT = 240;
// Room the desktop's title bars and panels take, kept free when choosing the scale.
constexpr int DECORATION_MARGIN = 64;

uint8_t button_bit(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT: return 0x01;
    case SDL_BUTTON_RIGHT: return 0x02;
    case SDL_BUTTON_MIDDLE: return 0x04;
    default: return 0;
  }
}

// The dummy and offscreen drivers draw into memory: there is no desktop to fit.
bool has_desktop() {
  const char* driver = sdl().SDL_GetCurrentVideoDriver();
  return driver && ::strcasecmp(driver, "dummy") != 0 && ::strcasecmp(driver, "offscreen") != 0;
}

}  // namespace

// SDL reaches the session bus (screensaver, input methods) through libdbus, which holds on to a
// block of its own until the process ends; the leak checker of sanitizer builds is told so.
#if defined(__SANITIZE_ADDRESS__)
#define LOUPE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LOUPE_LEAK_CHECKED 1
#endif
#endif
#ifdef LOUPE_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

// A hotkey: the key, the modifiers it needs (Ctrl, Alt; exactly these), what it does.
struct HotkeyBinding {
  SDL_Scancode code;
  bool ctrl, alt;
  HostAction action;
};

constexpr std::array hotkey_bindings = {
    HotkeyBinding{SDL_SCANCODE_RETURN, false, true, HostAction::fullscreen},
    HotkeyBinding{SDL_SCANCODE_KP_ENTER, false, true, HostAction::fullscreen},
    HotkeyBinding{SDL_SCANCODE_F1, true, false, HostAction::help},
    HotkeyBinding{SDL_SCANCODE_F5, true, false, HostAction::screenshot},
    HotkeyBinding{SDL_SCANCODE_F12, false, false, HostAction::screenshot},
    HotkeyBinding{SDL_SCANCODE_F6, true, false, HostAction::record},
    HotkeyBinding{SDL_SCANCODE_F7, true, false, HostAction::pause},
    HotkeyBinding{SDL_SCANCODE_F10, true, false, HostAction::mouse_capture},
    HotkeyBinding{SDL_SCANCODE_F11, true, false, HostAction::speed_down},
    HotkeyBinding{SDL_SCANCODE_F12, true, false, HostAction::speed_up},
    HotkeyBinding{SDL_SCANCODE_F12, false, true, HostAction::fast_forward},
};

// How long Ctrl+F1 shows the hotkeys over the picture.
constexpr Uint32 HELP_SHOWN_MS = 10000;

// The help panel: each key and what it does, and the close that powers off.
std::vector<std::string> help_lines() {
  std::vector<std::string> lines{"The window's keys (every other key is the program's):"};
  const std::string keys = hotkey_lines(0);
  for (std::size_t at = 0; at < keys.size();) {
    const std::size_t end = keys.find('\n', at);
    lines.push_back(keys.substr(at, end - at));
    at = end + 1;
  }
  lines.push_back("Closing the window types Escape; closing it again powers off.");
  return lines;
}

struct SdlWindow::State {
  WindowSettings settings;
  WindowInput input;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int texture_w = 0, texture_h = 0;  // the screen's size (the texture is that times the prescale)
  int filled_x = 1, filled_y = 1;    // the prescale the texture was filled with
  ScreenImage shown;                 // the last picture, to fill the texture again on a resize
  Placement placement;
  // SDL's software renderer draws into the window's own framebuffer, which keeps what was drawn
  // from one present to the next: a picture that changed in a band of rows is copied there in
  // that band only. Other renderers leave their back buffer undefined after a present.
  bool keeps_frame = false;
  bool grabbed = false;
  // Keys whose make went to the machine, so each gets its break (and none is left held when
  // the window loses the keyboard); hotkeys held down, to end an action held with its key.
  std::array<bool, SDL_NUM_SCANCODES> keys_down{};
  std::array<std::optional<HostAction>, SDL_NUM_SCANCODES> hotkeys_down{};
  uint8_t buttons = 0;
  // Relative motion not yet a whole picture pixel.
  double motion_carry_x = 0, motion_carry_y = 0;
  // The panel over the picture: its lines, their texture, until when (SDL ticks) it shows, and
  // whether it is the help.
  std::vector<std::string> panel_lines;
  SDL_Texture* panel_texture = nullptr;
  int panel_w = 0, panel_h = 0;
  Uint32 panel_until = 0;
  bool help_shown = false;
  uint64_t presents = 0, redraws = 0;

  // The window goes and the host's mouse comes back. SDL's video itself stays up until the
  // process ends: shutting it down would only unload the display libraries it opened (and
  // leave their allocations to look lost), and the next window would load them again.
  ~State() {
    // On a display that is gone (or with a window that is), SDL's objects are left as they are:
    // freeing them would talk to the display.
    if (display_fault() != DisplayFault::none) {
      sdl().SDL_TLSCleanup();
      return;
    }
    if (grabbed) sdl().SDL_SetRelativeMouseMode(SDL_FALSE);
    sdl().SDL_ShowCursor(SDL_ENABLE);
    if (texture) sdl().SDL_DestroyTexture(texture);
    if (panel_texture) sdl().SDL_DestroyTexture(panel_texture);
    if (renderer) sdl().SDL_DestroyRenderer(renderer);
    if (window) sdl().SDL_DestroyWindow(window);
    // What the window left in the queue is no concern of the next one.
    sdl().SDL_PumpEvents();
    sdl().SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // SDL keeps data for each thread that calls it (its error text); the window's thread ends
    // with the window, so it goes now.
    sdl().SDL_TLSCleanup();
  }

  void key(int code, bool down) const {
    if (input.key) input.key(code, down);
  }

  std::string full_title() const {
    std::string title = settings.title;
    if (grabbed) title += " - " + std::string(hotkey_keys(HostAction::mouse_capture)) + " releases the mouse";
    return title;
  }

  void update_title() const { sdl().SDL_SetWindowTitle(window, full_title().c_str()); }

  void grab(bool on) {
    if (grabbed == on) return;
    if (sdl().SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0) return;
    grabbed = on;
    motion_carry_x = motion_carry_y = 0;
    // Buttons held across the change belong to the other way of moving the mouse.
    if (buttons != 0) {
      buttons = 0;
      if (input.mouse_buttons) input.mouse_buttons(0);
    }
    update_title();
  }

  void release_everything() {
    for (std::size_t code = 0; code < keys_down.size(); ++code) {
      if (keys_down[code]) {
        keys_down[code] = false;
        key(static_cast<int>(code), false);
      }
      if (const auto held = hotkeys_down[code]) {
        hotkeys_down[code].reset();
        if (input.action) input.action(*held, false);
      }
    }
    if (buttons != 0) {
      buttons = 0;
      if (input.mouse_buttons) input.mouse_buttons(0);
    }
  }

  // Window coordinates (what SDL reports for the mouse) to drawable pixels (where the picture
  // is placed); they differ on high-density displays.
  void to_drawable(int wx, int wy, int& dx, int& dy) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    sdl().SDL_GetWindowSize(window, &ww, &wh);
    sdl().SDL_GetRendererOutputSize(renderer, &dw, &dh);
    dx = ww > 0 ? static_cast<int>(static_cast<long long>(wx) * dw / ww) : wx;
    dy = wh > 0 ? static_cast<int>(static_cast<long long>(wy) * dh / wh) : wy;
  }

  void run(HostAction action) {
    switch (action) {
      case HostAction::fullscreen: toggle_fullscreen(); break;
      case HostAction::mouse_capture: grab(!grabbed); break;
      case HostAction::help:
        if (help_shown) {
          set_panel({}, 0);
        } else {
          set_panel(help_lines(), HELP_SHOWN_MS);
          help_shown = true;
        }
        break;
      default:
        if (input.action) input.action(action, true);
        break;
    }
  }

  // A hotkey, handled here and not passed on; true if the key was one.
  bool hotkey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0, alt = (key.keysym.mod & KMOD_ALT) != 0;
    for (const HotkeyBinding& binding : hotkey_bindings) {
      if (binding.code != code || binding.ctrl != ctrl || binding.alt != alt) continue;
      if (key.repeat) return true;
      hotkeys_down[code] = binding.action;
      run(binding.action);
      return true;
    }
    return false;
  }

  void on_key(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code < 0 || code >= SDL_NUM_SCANCODES) return;
    if (key.type == SDL_KEYDOWN) {
      if (hotkeys_down[code] && key.repeat) return;
      if (hotkey(key)) return;
      // Auto-repeat sends the make code again, as the keyboard's typematic repeat does.
      if (pc_key_bytes(code, true).empty()) return;
      keys_down[code] = true;
      State::key(code, true);
    } else if (const auto held = hotkeys_down[code]) {
      hotkeys_down[code].reset();
      if (*held == HostAction::fast_forward && input.action) input.action(*held, false);
    } else if (keys_down[code]) {
      keys_down[code] = false;
      State::key(code, false);
    }
  }

  void on_motion(const SDL_MouseMotionEvent& motion) {
    if (placement.rect.w <= 0 || texture_w <= 0) return;
    if (grabbed) {
      if (!input.mouse_motion) return;
      // Host motion scaled to picture pixels, so the emulated pointer keeps pace with the hand.
      int dw = 0, dh = 0, ww = 0, wh = 0;
      sdl().SDL_GetRendererOutputSize(renderer, &dw, &dh);
      sdl().SDL_GetWindowSize(window, &ww, &wh);
      const double per_x = ww > 0 ? static_cast<double>(dw) / ww * texture_w / placement.rect.w : 1.0;
      const double per_y = wh > 0 ? static_cast<double>(dh) / wh * texture_h / placement.rect.h : 1.0;
      motion_carry_x += motion.xrel * per_x;
      motion_carry_y += motion.yrel * per_y;
      const double whole_x = std::trunc(motion_carry_x), whole_y = std::trunc(motion_carry_y);
      motion_carry_x -= whole_x;
      motion_carry_y -= whole_y;
      if (whole_x != 0 || whole_y != 0) input.mouse_motion(static_cast<int>(whole_x), static_cast<int>(whole_y));
      return;
    }
    if (settings.mouse == MouseMode::captured || !input.mouse_place) return;  // released: the desktop's
    int dx = 0, dy = 0;
    to_drawable(motion.x, motion.y, dx, dy);
    const ScreenPoint point = screen_point_at(placement, texture_w, texture_h, dx, dy);
    input.mouse_place(point.x, point.y);
  }

  void on_button(const SDL_MouseButtonEvent& button) {
    if (settings.mouse == MouseMode::captured && !grabbed) {
      // A click into a window whose mouse was released takes the mouse again; the click itself
      // is the host's.
      if (button.type == SDL_MOUSEBUTTONDOWN) grab(true);
      return;
    }
    const uint8_t bit = button_bit(button.button);
    if (bit == 0) return;
    const auto after = static_cast<uint8_t>(button.type == SDL_MOUSEBUTTONDOWN ? buttons | bit : buttons & ~bit);
    if (after == buttons) return;
    buttons = after;
    if (input.mouse_buttons) input.mouse_buttons(buttons);
  }

  void on_window(const SDL_WindowEvent& event) {
    if (event.windowID != sdl().SDL_GetWindowID(window)) return;  // a window closed before this one
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        if (input.close) input.close();
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        release_everything();
        grab(false);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Nothing new from the machine, but the window needs its picture again.
        redraw();
        break;
      default: break;
    }
  }

  void toggle_fullscreen() {
    const bool now = (sdl().SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    sdl().SDL_SetWindowFullscreen(window, now ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw();
  }

  void set_panel(const std::vector<std::string>& lines, Uint32 shown_ms) {
    if (panel_texture) sdl().SDL_DestroyTexture(panel_texture);
    panel_texture = nullptr;
    panel_lines = lines;
    panel_until = 0;
    help_shown = false;
    const MessagePanel panel = draw_message_panel(lines);
    if (panel.width > 0) {
      panel_texture = sdl().SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, panel.width,
                                        panel.height);
      if (panel_texture) {
        sdl().SDL_UpdateTexture(panel_texture, nullptr, panel.argb.data(), panel.width * 4);
        sdl().SDL_SetTextureBlendMode(panel_texture, SDL_BLENDMODE_BLEND);
        panel_w = panel.width;
        panel_h = panel.height;
        panel_until = std::max<Uint32>(sdl().SDL_GetTicks() + shown_ms, 1);
      }
    }
    redraw();
  }

  void redraw() {
    draw();
    sdl().SDL_RenderPresent(renderer);
    ++redraws;
  }

  // The whole factors by which the texture repeats each screen pixel. A whole-multiple placement
  // is enlarged here in full, so that the renderer only copies the texture 1:1 (a stretch by
  // the software renderer costs more than this fill); the sharp fit's prescale is its first step,
  // done here so that every renderer shows it alike.
  // Up to a texture of MAX_FILLED_SIDE on each side: larger ones cost more memory than the
  // renderer's stretch costs time, and not every renderer takes them.
  static std::pair<int, int> fill_factors(const Placement& placement, const ScreenImage& image) {
    constexpr int MAX_FILLED_SIDE = 4096;
    if (placement.whole_multiple && image.width > 0 && image.height > 0 && placement.rect.w <= MAX_FILLED_SIDE &&
        placement.rect.h <= MAX_FILLED_SIDE) {
      return {std::max(1, placement.rect.w / image.width), std::max(1, placement.rect.h / image.height)};
    }
    return {placement.prescale_x, placement.prescale_y};
  }

  // The picture into the texture through its palette, each pixel repeated by the fill factors:
  // its rows from `first_row` up to `end_row` only, where the texture already holds the rest of
  // it (a new texture is filled whole). Only that band of the texture is locked and written.
  void fill(int prescale_x, int prescale_y, int first_row = 0, int end_row = -1) {
    const int w = shown.width * prescale_x, h = shown.height * prescale_y;
    if (end_row < 0) end_row = shown.height;
    if (!texture || texture_w != shown.width || texture_h != shown.height || filled_x != prescale_x ||
        filled_y != prescale_y) {
      if (texture) sdl().SDL_DestroyTexture(texture);
      // The window's own format where the fill's pixels (0xFFRRGGBB) suit it, and no blending:
      // the software renderer then copies the texture into the window's framebuffer without
      // converting a pixel.
      const Uint32 format = sdl().SDL_GetWindowPixelFormat(window);
      const Uint32 texture_format = format == SDL_PIXELFORMAT_ARGB8888 ? format : Uint32{SDL_PIXELFORMAT_RGB888};
      texture = sdl().SDL_CreateTexture(renderer, texture_format,
                                  SDL_TEXTUREACCESS_STREAMING, w, h);
      if (texture) sdl().SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
      texture_w = texture ? shown.width : 0;
      texture_h = texture ? shown.height : 0;
      filled_x = prescale_x;
      filled_y = prescale_y;
      if (!texture) return;
      first_row = 0;
      end_row = shown.height;
    }
    if (first_row >= end_row) return;
    std::array<uint32_t, 256> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
      colours[i] = 0xFF000000u | static_cast<uint32_t>(shown.palette[i * 3]) << 16 |
                   static_cast<uint32_t>(shown.palette[i * 3 + 1]) << 8 | shown.palette[i * 3 + 2];
    }
    void* pixels = nullptr;
    int pitch = 0;
    const SDL_Rect band{0, first_row * prescale_y, w, (end_row - first_row) * prescale_y};
    if (sdl().SDL_LockTexture(texture, &band, &pixels, &pitch) != 0) return;
    const uint8_t* source = shown.pixels.data() + static_cast<std::ptrdiff_t>(first_row) * shown.width;
    for (int y = first_row; y < end_row; ++y, source += shown.width) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                              static_cast<std::ptrdiff_t>(y - first_row) * prescale_y * pitch);
      uint32_t* out = row;
      if (prescale_x == 1) {
        for (int x = 0; x < shown.width; ++x) out[x] = colours[source[x]];
      } else if (prescale_x == 2) {
        for (int x = 0; x < shown.width; ++x) out[2 * x] = out[2 * x + 1] = colours[source[x]];
      } else {
        for (int x = 0; x < shown.width; ++x) {
          const uint32_t colour = colours[source[x]];
          for (int k = 0; k < prescale_x; ++k) *out++ = colour;
        }
      }
      for (int k = 1; k < prescale_y; ++k) {
        std::memcpy(reinterpret_cast<uint8_t*>(row) + static_cast<std::ptrdiff_t>(k) * pitch, row,
                    static_cast<std::size_t>(w) * sizeof(uint32_t));
      }
    }
    sdl().SDL_UnlockTexture(texture);
  }

  void draw() {
    int dw = 0, dh = 0;
    sdl().SDL_GetRendererOutputSize(renderer, &dw, &dh);
    placement = shown.width > 0 ? place_screen(shown.width, shown.height, dw, dh, settings.fit) : Placement{};
    const auto [factor_x, factor_y] = fill_factors(placement, shown);
    if (shown.width > 0 && (factor_x != filled_x || factor_y != filled_y || !texture)) fill(factor_x, factor_y);
    // The borders black; a picture that covers the whole window leaves none.
    const PixelRect& r = placement.rect;
    if (!texture || r.x > 0 || r.y > 0 || r.x + r.w < dw || r.y + r.h < dh) {
      sdl().SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      sdl().SDL_RenderClear(renderer);
    }
    if (!texture) return;
    sdl().SDL_SetTextureScaleMode(texture, placement.whole_multiple ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const SDL_Rect destination{placement.rect.x, placement.rect.y, placement.rect.w, placement.rect.h};
    sdl().SDL_RenderCopy(renderer, texture, nullptr, &destination);
    draw_panel();
  }

  // The panel at the picture's top left, in whole multiples as the picture is enlarged.
  void draw_panel() {
    if (!panel_texture) return;
    const int scale = std::max(1, placement.rect.h / BASE_HEIGHT);
    sdl().SDL_SetTextureScaleMode(panel_texture, SDL_ScaleModeNearest);
    const SDL_Rect where{placement.rect.x + PANEL_PADDING * scale, placement.rect.y + PANEL_PADDING * scale,
                         panel_w * scale, panel_h * scale};
    sdl().SDL_RenderCopy(renderer, panel_texture, nullptr, &where);
  }
};

SdlWindow::SdlWindow() = default;
SdlWindow::~SdlWindow() = default;

bool start_sdl_video(bool visible_only, std::string& error) {
  if (!load_sdl_library(error)) return false;

  // Presenting must never wait for the host display.
  sdl().SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // SDL's software renderer draws into the window's own framebuffer, which goes to the X server
  // as shared memory; left to itself SDL would copy that framebuffer through an OpenGL texture,
  // which without a graphics card (Mesa's llvmpipe) costs the host several times more.
  sdl().SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Closing the window is a window event of its own. Ctrl+C, SIGTERM and the other stop signals
  // are the run's (host/cli/stop_signals.h), which powers the machine off and says so: SDL does not
  // turn them into a quit event.
  sdl().SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL_VIDEODRIVER names another driver than the one up from an earlier window: start afresh.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* current = sdl().SDL_GetCurrentVideoDriver();
  if (sdl().SDL_WasInit(SDL_INIT_VIDEO) && driver && *driver && current && ::strcasecmp(driver, current) != 0) {
    sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  if (!sdl().SDL_WasInit(SDL_INIT_VIDEO) && sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = sdl().SDL_GetError();
    // The thread that tried may end now: SDL's data for it (the error's text) goes with it.
    sdl().SDL_TLSCleanup();
    return false;
  }
  if (visible_only) {
    const char* in_use = sdl().SDL_GetCurrentVideoDriver();
    if (in_use && (::strcasecmp(in_use, "offscreen") == 0 || ::strcasecmp(in_use, "dummy") == 0)) {
      error = std::string("no display (SDL found only its ") + in_use + " video driver)";
      sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
      sdl().SDL_TLSCleanup();
      return false;
    }
  }
  return true;
}

bool SdlWindow::open(const WindowSettings& settings, WindowInput input, std::string& error) {
  auto state = std::make_unique<State>();
  state->settings = settings;
  state->input = std::move(input);
  if (!start_sdl_video(settings.visible_only, error)) return false;

  unsigned scale = settings.scale;
  SDL_Rect usable{0, 0, BASE_WIDTH, BASE_HEIGHT + DECORATION_MARGIN};
  sdl().SDL_GetDisplayUsableBounds(0, &usable);
  const unsigned fitting = fitting_scale(usable.w, usable.h - DECORATION_MARGIN);
  if (scale == 0) {
    scale = fitting;
  } else if (scale > fitting && has_desktop()) {
    std::fprintf(stderr, "loupe: --scale %u does not fit the desktop (%d x %d); the window opens at scale %u\n",
                 scale, usable.w, usable.h, fitting);
    scale = fitting;
  }
  const int width = BASE_WIDTH * static_cast<int>(scale);
  const int height = BASE_HEIGHT * static_cast<int>(scale);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  state->window = sdl().SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
  if (!state->window) {
    error = sdl().SDL_GetError();
    return false;
  }
  sdl().SDL_SetWindowMinimumSize(state->window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
  state->renderer = sdl().SDL_CreateRenderer(state->window, -1, 0);
  if (!state->renderer) state->renderer = sdl().SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
  if (!state->renderer) {
    error = sdl().SDL_GetError();
    return false;
  }
  SDL_RendererInfo renderer_info{};
  state->keeps_frame = sdl().SDL_GetRendererInfo(state->renderer, &renderer_info) == 0 && renderer_info.name &&
                       std::strcmp(renderer_info.name, "software") == 0;
  sdl().SDL_StopTextInput();  // keys only: no input method pops up over the picture
  if (settings.mouse == MouseMode::seamless) {
    sdl().SDL_ShowCursor(SDL_DISABLE);  // SDL hides it over this window only
  } else {
    state->grab(true);
  }
  watch_display_faults(state->window);
  state->update_title();
  state->draw();
  sdl().SDL_RenderPresent(state->renderer);
  state_ = std::move(state);
  return true;
}

bool SdlWindow::is_open() const { return state_ != nullptr; }

void SdlWindow::close() { state_.reset(); }

void SdlWindow::present(const ScreenImage& image) {
  if (!state_ || image.width == 0 || image.height == 0) return;
  State& s = *state_;
  ++s.presents;
  int dw = 0, dh = 0;
  sdl().SDL_GetRendererOutputSize(s.renderer, &dw, &dh);
  const Placement placement = place_screen(image.width, image.height, dw, dh, s.settings.fit);
  const auto [factor_x, factor_y] = State::fill_factors(placement, image);
  // The texture holds the last picture: of one of the same size and palette, only the rows from
  // the first to the last that changed are filled again (a moving lens changes a band of them).
  const bool same_layout = s.texture && s.shown.width == image.width && s.shown.height == image.height &&
                           s.filled_x == factor_x && s.filled_y == factor_y;
  const RowBand band =
      same_layout && s.shown.palette == image.palette ? changed_rows(image, s.shown) : RowBand{0, image.height};
  const int first_row = band.first, end_row = band.end;
  s.shown = image;
  s.fill(factor_x, factor_y, first_row, end_row);
  const bool band_only = (first_row > 0 || end_row < image.height) && s.keeps_frame && !s.panel_texture &&
                         placement.whole_multiple && placement.rect == s.placement.rect &&
                         placement.rect.w == image.width * factor_x && placement.rect.h == image.height * factor_y;
  if (band_only) {
    if (first_row < end_row) {
      const PixelRect& r = placement.rect;
      const SDL_Rect from{0, first_row * factor_y, r.w, (end_row - first_row) * factor_y};
      const SDL_Rect to{r.x, r.y + from.y, r.w, from.h};
      sdl().SDL_RenderCopy(s.renderer, s.texture, &from, &to);
    }
  } else {
    s.draw();
  }
  sdl().SDL_RenderPresent(s.renderer);
}

void SdlWindow::pump_events() {
  if (!state_) return;
  State& s = *state_;
  if (s.panel_until != 0 && SDL_TICKS_PASSED(sdl().SDL_GetTicks(), s.panel_until)) s.set_panel({}, 0);
  SDL_Event event;
  while (sdl().SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        if (s.input.quit) s.input.quit();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: s.on_key(event.key); break;
      case SDL_MOUSEMOTION: s.on_motion(event.motion); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: s.on_button(event.button); break;
      case SDL_WINDOWEVENT: s.on_window(event.window); break;
      case SDL_SYSWMEVENT: note_window_system_event(event); break;
      default: break;
    }
  }
}

void SdlWindow::set_title(const std::string& title) {
  if (!state_) return;
  state_->settings.title = title;
  state_->update_title();
}

void SdlWindow::toggle_fullscreen() {
  if (state_) state_->toggle_fullscreen();
}

bool SdlWindow::fullscreen() const {
  return state_ && (sdl().SDL_GetWindowFlags(state_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::mouse_grabbed() const { return state_ && state_->grabbed; }

std::string SdlWindow::title() const { return state_ ? state_->full_title() : std::string(); }

void SdlWindow::show_panel(const std::vector<std::string>& lines, uint32_t shown_ms) {
  if (state_) state_->set_panel(lines, shown_ms);
}

std::vector<std::string> SdlWindow::panel() const { return state_ ? state_->panel_lines : std::vector<std::string>{}; }

uint64_t SdlWindow::presents() const { return state_ ? state_->presents : 0; }

uint64_t SdlWindow::redraws() const { return state_ ? state_->redraws : 0; }

uint32_t SdlWindow::id() const { return state_ ? sdl().SDL_GetWindowID(state_->window) : 0; }

Placement SdlWindow::placement() const { return state_ ? state_->placement : Placement{}; }

void SdlWindow::drawable_size(int& width, int& height) const {
  width = height = 0;
  if (state_) sdl().SDL_GetRendererOutputSize(state_->renderer, &width, &height);
}

bool SdlWindow::read_drawable(std::vector<uint8_t>& rgb, int& width, int& height) {
  if (!state_) return false;
  State& s = *state_;
  if (!s.keeps_frame) s.draw();  // a back buffer that a present left undefined
  sdl().SDL_GetRendererOutputSize(s.renderer, &width, &height);
  rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
  return sdl().SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0;
}

}  // namespace host
