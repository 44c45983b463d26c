// The demonstration in the window, through the host's run: closing the window the first time
// opens the program's exit dialog on the screen (its pixels in the window, not only an Escape
// sent), and Y then ends the run normally.
//
// Runs on SDL's dummy video driver, and again on X11 when a display is there (xvfb-run).

#ifdef LOUPE_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/main.h"
#include "app/sky_picture.h"
#include "host/run/run.h"
#include "host/window/sdl_frontend.h"
#include "platform/machine.h"
#include "tests/host/video_driver_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

constexpr uint64_t CLOSE_AT_NS = 4'000'000'000;  // the lens is moving by then
constexpr uint64_t LOOK_AT_NS = 5'500'000'000;
// The inside of the demonstration's dialog (150, 100, 340 x 200 within its border), where its
// sky texture shows.
constexpr int LEFT = 153, TOP = 103, RIGHT = 487, BOTTOM = 297;

void push(const SDL_Event& event) {
  SDL_Event copy = event;
  SDL_PushEvent(&copy);
}

// The share of the dialog's inside where the window shows the sky texture's colours.
double sky_share(const std::vector<uint8_t>& rgb, int width) {
  int same = 0, all = 0;
  for (int y = TOP; y < BOTTOM; ++y) {
    for (int x = LEFT; x < RIGHT; ++x) {
      const uint8_t index = sky_picture[(170 + y - TOP) * SKY_PICTURE_WIDTH + 60 + x - LEFT];
      const uint8_t* shown = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      bool equal = true;
      for (int c = 0; c < 3; ++c) equal = equal && shown[c] == host::dac_to_8bit(sky_palette.bytes[index * 3 + c]);
      same += equal;
      ++all;
    }
  }
  return static_cast<double>(same) / all;
}

// The window frontend with a user in front of it: closes the window once the lens runs, looks at
// the window a moment later, then answers Y.
class User final : public host::Frontend {
 public:
  explicit User(host::SdlFrontend& window) : window_(window) {}
  void start() override { window_.start(); }
  void stop() override { window_.stop(); }

  host::FrameResult frame() override {
    const uint64_t now = pc::now_ns();
    if (!looked_before_ && now >= CLOSE_AT_NS - 500'000'000) {
      looked_before_ = true;
      share_before_ = look();
    }
    if (!closed_ && now >= CLOSE_AT_NS) {
      closed_ = true;
      SDL_Event close{};
      close.type = SDL_WINDOWEVENT;
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      close.window.windowID = window_id();
      push(close);
      window_.settle();
    }
    if (!looked_after_ && now >= LOOK_AT_NS) {
      looked_after_ = true;
      share_after_ = look();
      for (const bool down : {true, false}) {
        SDL_Event key{};
        key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        key.key.keysym.scancode = SDL_SCANCODE_Y;
        push(key);
      }
      window_.settle();
    }
    return window_.frame();
  }

  double share_before_ = -1, share_after_ = -1;

 private:
  // What the window shows now: the machine's latest screen is handed over (a virtual-time run
  // goes faster than the handover's least interval), the window presents it, and it is read back.
  double look() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    window_.frame();
    window_.settle();
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    bool read = false;
    window_.with_window([&](host::SdlWindow& w) { read = w.read_drawable(rgb, width, height); });
    if (!read || width != 640 || height != 480) return -1;
    return sky_share(rgb, width);
  }

  uint32_t window_id() {
    uint32_t id = 0;
    window_.with_window([&](host::SdlWindow& w) { id = w.id(); });
    return id;
  }

  host::SdlFrontend& window_;
  bool looked_before_ = false, closed_ = false, looked_after_ = false;
};

using DemoInTheWindow = loupe_test::VideoDriverTest;

TEST_P(DemoInTheWindow, TheFirstCloseOpensTheExitDialogOnTheScreen) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(LOUPE_DATA_DIR);
  host::SdlFrontend window;
  host::SdlFrontend::Settings settings;
  settings.window.scale = 1;
  settings.screenshot_dir = ::testing::TempDir();
  std::string error;
  ASSERT_TRUE(window.open(settings, error)) << error;
  User user(window);
  host::Options options;
  options.profile.real_time = false;
  options.timeout_seconds = 20;
  int status = -1;
  {
    host::Run run(options, &user, std::nullopt);
    status = run.execute([] { return app_main(); });
  }
  std::filesystem::current_path(previous);
  EXPECT_EQ(status, 0) << "Y ends the demonstration";
  EXPECT_EQ(window.close_requests(), 1u);
  EXPECT_GE(user.share_before_, 0.0) << "the window could not be read";
  EXPECT_LT(user.share_before_, 0.2) << "the sky shows before the dialog opened";
  EXPECT_GT(user.share_after_, 0.8) << "the dialog is not on the screen after the first close";
}

INSTANTIATE_TEST_SUITE_P(VideoDrivers, DemoInTheWindow, ::testing::Values("dummy", "x11"),
                         [](const auto& driver_info) { return std::string(driver_info.param); });

}  // namespace

#endif  // LOUPE_HAVE_SDL
