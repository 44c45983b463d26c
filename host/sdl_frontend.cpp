// The window frontend: input in, the picture out, F12 screenshots, and the two-step close.
#include "host/sdl_frontend.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/png_writer.h"
#include "host/screen_image.h"
#include "host/status_line.h"
#include "host/text_blink.h"
#include "platform/machine.h"

namespace host {

namespace {

// Presents closer together than this are skipped: when the machine catches up with the host
// clock several retraces fall due at once, and only the last picture of them needs showing.
constexpr auto MIN_PRESENT_INTERVAL = std::chrono::milliseconds(4);

constexpr uint8_t ESCAPE_MAKE = 0x01;
constexpr uint8_t ESCAPE_BREAK = 0x81;

// The driver's pointer in a text mode lives on a virtual 640 x 200 screen.
constexpr int TEXT_MOUSE_WIDTH = 640;
constexpr int TEXT_MOUSE_HEIGHT = 200;

// A picture pixel of the window as a position of the emulated mouse, in the mode's pixels.
void place_mouse(int x, int y) {
  const pc::DisplayMode mode = pc::display_mode();
  if (!mode.graphics) {
    x = x * TEXT_MOUSE_WIDTH / (mode.width * TEXT_CELL_WIDTH);
    y = y * TEXT_MOUSE_HEIGHT / (mode.height * TEXT_CELL_HEIGHT);
  }
  pc::mouse_place(x, y);
}

}  // namespace

bool SdlFrontend::open(const Settings& settings, std::string& error) {
  settings_ = settings;
  WindowInput input;
  input.key_byte = [](uint8_t byte) { pc::keyboard_byte(byte); };
  input.mouse_place = place_mouse;
  input.mouse_motion = [](int dx, int dy) { pc::mouse_motion(dx, dy); };
  input.mouse_buttons = [](uint8_t mask) { pc::mouse_buttons(mask); };
  input.screenshot = [this] { screenshot_wanted_ = true; };
  input.close = [this] {
    ++close_requests_;
    if (close_requests_ == 1) exit_requested_ = true;
  };
  return window_.open(settings.window, std::move(input), error);
}

void SdlFrontend::start() {
  close_requests_ = 0;
  exit_requested_ = screenshot_wanted_ = presented_ = false;
}

FrameResult SdlFrontend::frame() {
  window_.pump_events();
  if (close_requests_ >= 2) return FrameResult::power_off;
  if (exit_requested_) {
    exit_requested_ = false;
    pc::keyboard_byte(ESCAPE_MAKE);
    pc::keyboard_byte(ESCAPE_BREAK);
  }
  const auto now = std::chrono::steady_clock::now();
  const bool present_due = !presented_ || now - last_present_ >= MIN_PRESENT_INTERVAL;
  if (!present_due && !screenshot_wanted_) return FrameResult::carry_on;

  const ScreenImage image = capture_screen(text_blink_at_frame(pc::counters().retraces));
  if (screenshot_wanted_) {
    screenshot_wanted_ = false;
    take_screenshot(image);
  }
  if (present_due) {
    window_.present(image);
    last_present_ = now;
    presented_ = true;
  }
  return FrameResult::carry_on;
}

void SdlFrontend::stop() { window_.close(); }

void SdlFrontend::take_screenshot(const ScreenImage& image) {
  // The next free name, so earlier screenshots are never overwritten.
  namespace fs = std::filesystem;
  fs::path path;
  do {
    char name[32];
    std::snprintf(name, sizeof name, "loupe-%04u.png", ++screenshot_number_);
    path = fs::path(settings_.screenshot_dir) / name;
  } while (fs::exists(path) && screenshot_number_ < 9999);
  std::string error;
  if (write_png(path.string(), image, error)) {
    last_screenshot_ = path.string();
    std::fprintf(stderr, "loupe: screenshot %s\n", last_screenshot_.c_str());
  } else {
    std::fprintf(stderr, "loupe: screenshot %s: %s\n", path.string().c_str(), error.c_str());
  }
}

SdlFrontend::Settings sdl_frontend_settings(const Options& options) {
  SdlFrontend::Settings settings;
  settings.window.scale = options.scale;
  settings.window.fullscreen = options.fullscreen;
  settings.window.mouse = options.mouse_capture ? MouseMode::captured : MouseMode::seamless;
  pc::Profile profile = options.profile;
  profile.real_time = options.real_time.value_or(true);
  settings.window.title = "Loupe - " + describe_machine(profile);
  std::error_code error;
  settings.screenshot_dir = std::filesystem::current_path(error).string();
  return settings;
}

std::unique_ptr<Frontend> open_sdl_frontend(const Options& options, std::string& why_not) {
  auto frontend = std::make_unique<SdlFrontend>();
  if (!frontend->open(sdl_frontend_settings(options), why_not)) {
    why_not = "cannot open the window: " + why_not;
    return nullptr;
  }
  return frontend;
}

}  // namespace host
