// The window frontend on the emulated PC: host keys reach the keyboard controller as set 1 bytes,
// hotkeys stay with the host, the mouse follows the pointer, closing works in two steps, and the
// picture (window and F12 screenshot) is the emulated screen pixel for pixel.
//
// Every test runs on SDL's dummy video driver, and again on X11 when a display is there
// (xvfb-run gives one); without a display the X11 runs are skipped.

// Built with the window frontend only (LOUPE_SDL).
#ifdef LOUPE_HAVE_SDL
#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/demonstration.h"
#include "host/capture/png_writer.h"
#include "host/capture/video_recorder.h"
#include "host/screen/screen_image.h"
#include "host/script/script.h"
#include "host/window/sdl_frontend.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/host/video_decode.h"
#include "tests/host/video_driver_fixture.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/scratch_folder.h"

namespace {

std::vector<uint8_t> bytes_seen;
void take_key() {
  bytes_seen.push_back(pc::inportb(0x60));
  pc::outportb(0x20, 0x20);
}

void push_key(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

void tap_key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
  push_key(code, true, mod);
  push_key(code, false, mod);
}

void push_window_event(Uint8 what, uint32_t window_id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  event.window.windowID = window_id;
  SDL_PushEvent(&event);
}

void push_quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void push_motion(int x, int y, int xrel = 0, int yrel = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = xrel;
  event.motion.yrel = yrel;
  SDL_PushEvent(&event);
}

void push_button(Uint8 button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);
}

// 640 x 480 x 256 on the ET4000 (BIOS mode 2Eh), the driver reset for it, a pattern in every
// bank and a palette of its own, so that any mix-up of pixels or colours shows.
// Waits up to two seconds for the condition.
bool eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 400 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return condition();
}

void show_test_picture() {
  pc::Registers regs;
  regs.set_ax(0x002E);
  pc::int86(0x10, regs);
  pc::Registers mouse;
  pc::int86(0x33, mouse);
  for (uint8_t bank = 0; bank < 5; ++bank) {
    pc::outportb(0x3CD, static_cast<uint8_t>(bank * 0x11));
    for (uint32_t offset = 0; offset < 0x10000; ++offset) {
      const uint32_t address = bank * 0x10000u + offset;
      const uint32_t x = address % 640, y = address / 640;
      pc::window_poke(static_cast<uint16_t>(offset), static_cast<uint8_t>((x / 8) ^ (y / 4) ^ (x * y)));
    }
  }
  pc::outportb(0x3CD, 0);
  pc::outportb(0x3C8, 0);
  for (int i = 0; i < 256; ++i) {
    pc::outportb(0x3C9, static_cast<uint8_t>(i % 64));
    pc::outportb(0x3C9, static_cast<uint8_t>((i * 7) % 64));
    pc::outportb(0x3C9, static_cast<uint8_t>(63 - i % 64));
  }
}

class WindowTest : public loupe_test::VideoDriverTest {
 protected:
  void SetUp() override {
    VideoDriverTest::SetUp();
    if (IsSkipped()) return;
    bytes_seen.clear();
    pc::set_protected_vector(0x09, {pc::code_offset(take_key), pc::code_selector()});
    // A folder of the test's own: tests may run side by side.
    scratch_.emplace();
    shots_ = scratch_->path();
  }

  void TearDown() override {
    pc::set_frame_hook(nullptr);
    frontend_.stop();
    VideoDriverTest::TearDown();
  }

  void open(unsigned scale = 1, host::MouseMode mouse = host::MouseMode::seamless, host::Fit fit = host::Fit::whole) {
    host::SdlFrontend::Settings settings;
    settings.window.scale = scale;
    settings.window.mouse = mouse;
    settings.window.fit = fit;
    settings.window.title = "Loupe test";
    settings.screenshot_dir = shots_.string();
    std::string error;
    ASSERT_TRUE(frontend_.open(settings, error)) << error;
    // Let the window settle: what the display sends on mapping it (focus and the like) is
    // taken now and dropped, so the tests see only their own events.
    for (int i = 0; i < 10; ++i) {
      SDL_Delay(5);
      frontend_.settle();
    }
    frontend_.start();
    frontend_.frame();
    bytes_seen.clear();
    pc::set_frame_hook([this] {
      if (frontend_.frame() == host::FrameResult::power_off) powered_off_ = true;
      if (on_frame_) on_frame_();
    });
  }

  // The window takes the events pushed so far; then emulated time passes with the frontend at
  // every retrace, as in a run.
  void run_ms(uint64_t ms) {
    frontend_.settle();
    pc::advance_ns(ms * 1'000'000);
  }

  // Asks the window on its own thread.
  template <typename Result>
  Result ask(const std::function<Result(host::SdlWindow&)>& question) {
    Result answer{};
    frontend_.with_window([&](host::SdlWindow& window) { answer = question(window); });
    return answer;
  }
  bool fullscreen() { return ask<bool>([](host::SdlWindow& w) { return w.fullscreen(); }); }
  // Whether the window's panel comes to show a line with this text.
  bool panel_shows(const std::string& text) {
    return eventually([&] {
      const auto lines = ask<std::vector<std::string>>([](host::SdlWindow& w) { return w.panel(); });
      return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    });
  }
  bool mouse_grabbed() { return ask<bool>([](host::SdlWindow& w) { return w.mouse_grabbed(); }); }
  uint32_t window_id() { return ask<uint32_t>([](host::SdlWindow& w) { return w.id(); }); }

  std::optional<loupe_test::ScratchFolder> scratch_;  // removed with the fixture
  std::filesystem::path shots_;
  host::SdlFrontend frontend_;
  bool powered_off_ = false;
  std::function<void()> on_frame_;
};

// The longest a quick press is held, in milliseconds (these tests' keyboard handler never reads
// the clock, so every quick press is held that long).
constexpr uint64_t HOLD_MS = host::TAP_TIME_NS / 1'000'000;

TEST_P(WindowTest, ScriptedKeysReachTheKeyboardControllerAsSet1Bytes) {
  open();
  push_key(SDL_SCANCODE_LSHIFT, true);
  tap_key(SDL_SCANCODE_A, KMOD_LSHIFT);
  push_key(SDL_SCANCODE_LSHIFT, false);
  tap_key(SDL_SCANCODE_UP);
  tap_key(SDL_SCANCODE_KP_ENTER);
  tap_key(SDL_SCANCODE_RETURN);
  push_key(SDL_SCANCODE_RSHIFT, true);
  push_key(SDL_SCANCODE_RSHIFT, false);
  tap_key(SDL_SCANCODE_KP_8);
  run_ms(6 * HOLD_MS + 100);
  // Each quick key is held, each key's bytes in their order, and every key after a release kept
  // back waits for it: the program never sees a key with a Shift that was not held with it, nor
  // two keys down that were not held together.
  EXPECT_EQ(bytes_seen, (std::vector<uint8_t>{0x2A, 0x1E, 0x9E, 0xAA, 0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x1C, 0xE0,
                                              0x9C, 0x1C, 0x9C, 0x36, 0xB6, 0x48, 0xC8}));
}

// A key up quickly (xdotool's 12 ms, the close's Escape) that the program has not looked at
// comes up only after the hold, so a program looking at its key table once a frame sees it
// down. The next press of the same key waits as long again, so that it sees the key up.
TEST_P(WindowTest, AQuickKeyIsHeldForATapsTime) {
  open();
  std::vector<std::pair<uint64_t, uint8_t>> timed;
  pc::set_protected_vector(0x09, {pc::code_offset(+[] {
                                    bytes_seen.push_back(pc::inportb(0x60));
                                    pc::outportb(0x20, 0x20);
                                  }),
                                  pc::code_selector()});
  on_frame_ = [&] {
    while (timed.size() < bytes_seen.size()) timed.emplace_back(pc::now_ns(), bytes_seen[timed.size()]);
  };
  const uint64_t start = pc::now_ns();
  tap_key(SDL_SCANCODE_Y);
  tap_key(SDL_SCANCODE_Y);
  run_ms(3 * HOLD_MS + 150);
  ASSERT_EQ(bytes_seen, (std::vector<uint8_t>{0x15, 0x95, 0x15, 0x95}));
  ASSERT_EQ(timed.size(), 4u);
  const auto ms = [&](std::size_t i) { return static_cast<double>(timed[i].first - start) / 1e6; };
  // Bytes go out at retraces, so each span may fall short by up to one frame (14.3 ms in text mode).
  EXPECT_GE(ms(1) - ms(0), static_cast<double>(HOLD_MS) - 15.0) << "the first break came too soon";
  EXPECT_GE(ms(2) - ms(1), static_cast<double>(HOLD_MS) - 15.0) << "the second make did not wait";
  EXPECT_GE(ms(3) - ms(2), static_cast<double>(HOLD_MS) - 15.0);
}

TEST_P(WindowTest, AutoRepeatSendsTheMakeCodeAgain) {
  open();
  push_key(SDL_SCANCODE_A, true);
  push_key(SDL_SCANCODE_A, true, KMOD_NONE, true);
  push_key(SDL_SCANCODE_A, true, KMOD_NONE, true);
  push_key(SDL_SCANCODE_A, false);
  run_ms(HOLD_MS + 100);
  EXPECT_EQ(bytes_seen, (std::vector<uint8_t>{0x1E, 0x1E, 0x1E, 0x9E}));
}

TEST_P(WindowTest, HotkeysStayWithTheHost) {
  open();
  // Alt+Enter: Alt reaches the machine (it went down first), Enter does not.
  push_key(SDL_SCANCODE_LALT, true);
  tap_key(SDL_SCANCODE_RETURN, KMOD_LALT);
  push_key(SDL_SCANCODE_LALT, false);
  // F12: a screenshot, nothing for the machine.
  tap_key(SDL_SCANCODE_F12);
  // Ctrl+F10: the mouse's release; Ctrl passes, F10 does not.
  push_key(SDL_SCANCODE_LCTRL, true);
  tap_key(SDL_SCANCODE_F10, KMOD_LCTRL);
  push_key(SDL_SCANCODE_LCTRL, false);
  // F10 alone is the machine's key.
  tap_key(SDL_SCANCODE_F10);
  run_ms(3 * HOLD_MS + 100);
  // F10 alone comes after Ctrl's break, so the machine never sees Ctrl+F10.
  EXPECT_EQ(bytes_seen, (std::vector<uint8_t>{0x38, 0xB8, 0x1D, 0x9D, 0x44, 0xC4}));
  EXPECT_FALSE(frontend_.last_screenshot().empty());
  EXPECT_TRUE(std::filesystem::exists(frontend_.last_screenshot()));
  if (driver_ == "x11") {
    EXPECT_TRUE(fullscreen());
  }
}

TEST_P(WindowTest, KeysHeldWhenTheWindowLosesTheKeyboardAreReleased) {
  open();
  push_key(SDL_SCANCODE_A, true);
  push_key(SDL_SCANCODE_RCTRL, true);
  push_window_event(SDL_WINDOWEVENT_FOCUS_LOST, window_id());
  // Their late key-up events find nothing to release.
  push_key(SDL_SCANCODE_A, false);
  push_key(SDL_SCANCODE_RCTRL, false);
  run_ms(HOLD_MS + 100);
  EXPECT_EQ(bytes_seen, (std::vector<uint8_t>{0x1E, 0xE0, 0x1D, 0x9E, 0xE0, 0x9D}));
}

TEST_P(WindowTest, FirstCloseTypesEscapeAndTheSecondPowersOff) {
  open();
  push_window_event(SDL_WINDOWEVENT_CLOSE, window_id());
  run_ms(HOLD_MS + 100);
  EXPECT_EQ(bytes_seen, (std::vector<uint8_t>{0x01, 0x81}));
  EXPECT_FALSE(powered_off_);
  EXPECT_EQ(frontend_.close_requests(), 1u);
  EXPECT_TRUE(panel_shows("Close the window again to power the machine off."));
  push_window_event(SDL_WINDOWEVENT_CLOSE, window_id());
  run_ms(100);
  EXPECT_TRUE(powered_off_);
  EXPECT_EQ(bytes_seen.size(), 2u);  // no second Escape
}

TEST_P(WindowTest, CtrlCInTheTerminalPowersOffAtOnce) {
  open();
  push_quit();  // what SDL makes of SIGINT and SIGTERM
  run_ms(50);
  EXPECT_TRUE(powered_off_);
  EXPECT_TRUE(bytes_seen.empty());
}

TEST_P(WindowTest, TheLastScreenStaysUntilAKeyAClickOrAClose) {
  open();
  const std::function<void()> dismissals[] = {
      [] { tap_key(SDL_SCANCODE_SPACE); },
      [] { push_button(SDL_BUTTON_LEFT, true); },
      [this] { push_window_event(SDL_WINDOWEVENT_CLOSE, window_id()); },
      [] { push_quit(); },
  };
  for (std::size_t i = 0; i < std::size(dismissals); ++i) {
    SCOPED_TRACE(i);
    auto held = std::async(std::launch::async, [this] { frontend_.hold_last_screen(); });
    // A mouse motion is no answer.
    push_motion(10, 10);
    EXPECT_EQ(held.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    dismissals[i]();
    EXPECT_EQ(held.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    held.wait();
  }
}

TEST_P(WindowTest, AWindowThatWouldShowNothingIsRefusedWhenAVisibleOneIsAsked) {
  if (driver_ != "dummy") GTEST_SKIP() << "only SDL's invisible drivers are refused";
  host::SdlWindow window;
  host::WindowSettings settings;
  settings.visible_only = true;
  std::string error;
  EXPECT_FALSE(window.open(settings, {}, error));
  EXPECT_EQ(error.rfind("no display", 0), 0u) << error;
}

// Also after a band of rows changed, which is all the window fills again of the next picture
// (and, with SDL's software renderer, all it copies to the window's framebuffer).
TEST_P(WindowTest, TheWindowShowsEveryPixelThroughTheDacAtTwiceTheSize) {
  setenv("SDL_RENDER_DRIVER", "software", 1);
  open(2);
  unsetenv("SDL_RENDER_DRIVER");
  show_test_picture();
  for (const char* step : {"the whole picture", "a band of rows repainted"}) {
    SCOPED_TRACE(step);
    if (std::string(step) != "the whole picture") {
      for (uint32_t address = 100 * 640 + 17; address < 140 * 640 + 3; ++address) {
        pc::outportb(0x3CD, static_cast<uint8_t>((address >> 16) * 0x11));
        pc::window_poke(static_cast<uint16_t>(address), static_cast<uint8_t>(address * 13 + 5));
      }
      pc::outportb(0x3CD, 0);
    }
    // The frontend hands the window at most one screen every few milliseconds of host time, and
    // the machine's 50 ms can pass in less than that here: the first retrace is made to be due.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    run_ms(50);
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    bool read = false;
    host::Placement placement;
    frontend_.with_window([&](host::SdlWindow& window) {
      read = window.read_drawable(rgb, width, height);
      placement = window.placement();
    });
    ASSERT_TRUE(read);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 960);
    EXPECT_TRUE(placement.whole_multiple);
    EXPECT_EQ(placement.rect, (host::PixelRect{0, 0, 1280, 960}));

    const host::ScreenImage screen = host::capture_screen();
    const std::vector<uint8_t> expected = screen.to_rgb();
    int wrong = 0;
    for (int y = 0; y < height && wrong < 10; ++y) {
      for (int x = 0; x < width && wrong < 10; ++x) {
        const uint8_t* shown = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        const uint8_t* want = &expected[(static_cast<std::size_t>(y / 2) * 640 + x / 2) * 3];
        if (shown[0] != want[0] || shown[1] != want[1] || shown[2] != want[2]) {
          ADD_FAILURE() << "window pixel " << x << "," << y << " differs";
          ++wrong;
        }
      }
    }
  }
}

TEST_P(WindowTest, F12ScreenshotEqualsTheHeadlessScreenshotOfTheSameMoment) {
  open(1);
  show_test_picture();
  run_ms(20);
  // A moment later the palette moves on, so a picture of the wrong moment would show it.
  host::ScreenImage headless;
  on_frame_ = [&] {
    if (!frontend_.last_screenshot().empty() && headless.width == 0) headless = host::capture_screen();
  };
  tap_key(SDL_SCANCODE_F12);
  run_ms(20);
  pc::outportb(0x3C8, 0);
  for (int i = 0; i < 768; ++i) pc::outportb(0x3C9, 0);
  run_ms(20);
  ASSERT_FALSE(frontend_.last_screenshot().empty());
  ASSERT_EQ(headless.width, 640);
  EXPECT_TRUE(panel_shows("Screenshot saved: " + frontend_.last_screenshot()));

  std::string error;
  const std::string headless_file = (shots_ / "headless.png").string();
  ASSERT_TRUE(host::write_png(headless_file, headless, error)) << error;
  host::ScreenImage from_window, from_headless;
  ASSERT_TRUE(host::read_indexed_png(frontend_.last_screenshot(), from_window, error)) << error;
  ASSERT_TRUE(host::read_indexed_png(headless_file, from_headless, error)) << error;
  EXPECT_EQ(from_window.width, 640);
  EXPECT_EQ(from_window.height, 480);
  EXPECT_EQ(from_window.pixels, from_headless.pixels);
  EXPECT_EQ(from_window.palette, from_headless.palette);
  EXPECT_EQ(from_window.to_rgb(), from_headless.to_rgb());
  // A second F12 does not overwrite the first.
  const std::string first = frontend_.last_screenshot();
  tap_key(SDL_SCANCODE_F12);
  run_ms(20);
  EXPECT_NE(frontend_.last_screenshot(), first);
  EXPECT_TRUE(std::filesystem::exists(first));
}

// A screenshot that cannot be written says so over the picture too, with the file it meant, so a
// user who started loupe in a folder of no rights sees why nothing came.
TEST_P(WindowTest, AScreenshotThatCannotBeWrittenSaysWhyOverThePicture) {
  shots_ = shots_ / "gone";  // a folder that is not there
  open();
  show_test_picture();
  run_ms(20);
  tap_key(SDL_SCANCODE_F12);
  run_ms(20);
  EXPECT_TRUE(panel_shows("Screenshot not saved: "));
  EXPECT_TRUE(panel_shows((shots_ / "loupe-0001.png").string()));
  EXPECT_TRUE(frontend_.output_failed());
}

TEST_P(WindowTest, TheEmulatedMouseFollowsTheHostPointerOverThePicture) {
  open(2);
  show_test_picture();
  run_ms(20);
  push_motion(200, 100);  // window pixels at 2x: screen pixel (100, 50)
  run_ms(20);
  pc::MouseDriverState state = pc::mouse_driver_state();
  EXPECT_EQ(state.x, 100 * 8);
  EXPECT_EQ(state.y, 50 * 8);
  push_motion(5000, 5000);  // beyond the picture: held to its last pixel
  push_button(SDL_BUTTON_LEFT, true);
  push_button(SDL_BUTTON_RIGHT, true);
  run_ms(20);
  state = pc::mouse_driver_state();
  EXPECT_EQ(state.x, 639 * 8);
  EXPECT_EQ(state.y, 479 * 8);
  EXPECT_EQ(state.buttons, 0x03);
  push_button(SDL_BUTTON_LEFT, false);
  run_ms(20);
  EXPECT_EQ(pc::mouse_driver_state().buttons, 0x03) << "a quick click is held for the program to see";
  run_ms(HOLD_MS);
  EXPECT_EQ(pc::mouse_driver_state().buttons, 0x02);
}

TEST_P(WindowTest, ACapturedMouseMovesRelativelyUntilCtrlF10ReleasesIt) {
  open(2, host::MouseMode::captured);
  if (!mouse_grabbed()) GTEST_SKIP() << "this video driver has no relative mouse mode";
  show_test_picture();
  run_ms(20);
  const pc::MouseDriverState before = pc::mouse_driver_state();
  push_motion(0, 0, 20, 10);  // 20 x 10 window pixels at 2x: 10 x 5 screen pixels
  run_ms(20);
  pc::MouseDriverState after = pc::mouse_driver_state();
  EXPECT_EQ(after.x - before.x, 10 * 8);
  EXPECT_EQ(after.y - before.y, 5 * 8);
  push_key(SDL_SCANCODE_LCTRL, true);
  tap_key(SDL_SCANCODE_F10, KMOD_LCTRL);
  push_key(SDL_SCANCODE_LCTRL, false);
  run_ms(20);
  EXPECT_FALSE(mouse_grabbed());
  push_motion(0, 0, 20, 10);
  run_ms(20);
  EXPECT_EQ(pc::mouse_driver_state().x, after.x);  // released: the host's own pointer again
  push_button(SDL_BUTTON_LEFT, true);              // a click takes it back, and is not passed on
  push_button(SDL_BUTTON_LEFT, false);
  run_ms(20);
  EXPECT_TRUE(mouse_grabbed());
  EXPECT_EQ(pc::mouse_driver_state().buttons, 0);
}

void tap_hotkey(SDL_Scancode code, Uint16 mod) {
  const SDL_Scancode modifier = (mod & KMOD_LALT) ? SDL_SCANCODE_LALT : SDL_SCANCODE_LCTRL;
  push_key(modifier, true, mod);
  tap_key(code, mod);
  push_key(modifier, false);
}

// Waits (host time) until `condition` holds, for at most two seconds.
TEST_P(WindowTest, AStillScreenIsHandedToTheWindowOnce) {
  open();
  show_test_picture();
  run_ms(100);
  const uint64_t handed = frontend_.screens_handed();
  const auto presents = ask<uint64_t>([](host::SdlWindow& w) { return w.presents(); });
  run_ms(500);  // 30 retraces of the same picture
  EXPECT_EQ(frontend_.screens_handed(), handed);
  EXPECT_EQ(ask<uint64_t>([](host::SdlWindow& w) { return w.presents(); }), presents);
  pc::outportb(0x3C8, 5);  // one colour changes: that is a new screen
  for (int i = 0; i < 3; ++i) pc::outportb(0x3C9, 63);
  run_ms(50);
  EXPECT_EQ(frontend_.screens_handed(), handed + 1);
}

// The pause holds the machine's thread inside the frame hook: emulated time and the screen stand
// still, the title says so, and the same hotkey lets the machine run on.
TEST_P(WindowTest, PauseStopsTheEmulatedClockUntilResumed) {
  open();
  show_test_picture();
  run_ms(50);
  tap_hotkey(SDL_SCANCODE_F7, KMOD_LCTRL);
  std::thread machine([this] { run_ms(1000); });
  ASSERT_TRUE(eventually([this] { return frontend_.paused(); }));
  const uint64_t held_at = pc::now_ns();
  const std::vector<uint8_t> screen = host::capture_screen().to_rgb();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(pc::now_ns(), held_at) << "emulated time moved in the pause";
  EXPECT_EQ(host::capture_screen().to_rgb(), screen);
  EXPECT_NE(frontend_.title().find("paused"), std::string::npos) << frontend_.title();
  EXPECT_TRUE(eventually([this] {
    return ask<std::string>([](host::SdlWindow& w) { return w.title(); }).find("paused") != std::string::npos;
  }));
  EXPECT_TRUE(panel_shows("Paused: the emulated clock stands still."));
  tap_hotkey(SDL_SCANCODE_F7, KMOD_LCTRL);
  machine.join();
  EXPECT_TRUE(panel_shows("Resumed"));
  EXPECT_FALSE(frontend_.paused());
  EXPECT_GE(pc::now_ns(), held_at + 500'000'000u) << "the run did not go on after the pause";
  EXPECT_EQ(frontend_.title().find("paused"), std::string::npos) << frontend_.title();
}

TEST_P(WindowTest, SpeedStepsMoveAlongTheBusTableAndStopAtItsEnds) {
  open();
  tap_hotkey(SDL_SCANCODE_F12, KMOD_LCTRL);  // isa -> vlb
  run_ms(50);
  EXPECT_EQ(pc::profile().video_bus_bytes_per_second, 16'000'000u);
  EXPECT_NE(frontend_.title().find("VESA local bus 16 MB/s"), std::string::npos) << frontend_.title();
  EXPECT_TRUE(panel_shows("Faster: et4000, 486DX2-66, VESA local bus 16 MB/s"));
  for (int i = 0; i < 5; ++i) tap_hotkey(SDL_SCANCODE_F11, KMOD_LCTRL);
  run_ms(50);
  EXPECT_EQ(pc::profile().video_bus_bytes_per_second, 1'000'000u) << "the slowest bus is the end";
  EXPECT_EQ(pc::profile().port_access_ns, 1000u);
  // The program's keys were not touched: only Ctrl went through, as the modifier it is.
  for (const uint8_t byte : bytes_seen) EXPECT_TRUE(byte == 0x1D || byte == 0x9D) << int(byte);
}

TEST_P(WindowTest, TheRecordingHotkeyWritesTheNextFreeNumberedVideo) {
  open();
  show_test_picture();
  std::ofstream(shots_ / "loupe-0001.mkv") << "someone else's";
  tap_hotkey(SDL_SCANCODE_F6, KMOD_LCTRL);
  run_ms(300);
  EXPECT_TRUE(frontend_.recording());
  EXPECT_NE(frontend_.title().find("recording"), std::string::npos);
  EXPECT_TRUE(panel_shows("Recording to " + (shots_ / "loupe-0002.mkv").string()));
  tap_hotkey(SDL_SCANCODE_F6, KMOD_LCTRL);
  run_ms(50);
  EXPECT_FALSE(frontend_.recording());
  EXPECT_EQ(frontend_.last_recording(), (shots_ / "loupe-0002.mkv").string());
  EXPECT_TRUE(panel_shows("Recording saved: " + frontend_.last_recording()));
  std::vector<loupe_test::DecodedFrame> frames;
  std::string error;
  ASSERT_TRUE(loupe_test::decode_video(frontend_.last_recording(), frames, error)) << error;
  ASSERT_GE(frames.size(), 10u);
  EXPECT_EQ(frames.back().rgb, host::video_frame_rgb(host::capture_screen()));
  std::ifstream first(shots_ / "loupe-0001.mkv");
  std::string kept;
  std::getline(first, kept);
  EXPECT_EQ(kept, "someone else's");
}

// Alt+F12 held: the clock runs unpaced; released, it follows the host's clock again.
TEST_P(WindowTest, FastForwardLastsWhileItsKeyIsHeld) {
  pc::Profile real_time;
  real_time.real_time = true;
  pc::power_on(real_time);
  open();
  push_key(SDL_SCANCODE_LALT, true, KMOD_LALT);
  push_key(SDL_SCANCODE_F12, true, KMOD_LALT);
  run_ms(50);
  EXPECT_EQ(pc::time_rate(), 0.0);
  EXPECT_NE(frontend_.title().find("fast-forward"), std::string::npos) << frontend_.title();
  push_key(SDL_SCANCODE_F12, true, KMOD_LALT, true);  // the key's auto-repeat changes nothing
  run_ms(50);
  EXPECT_EQ(pc::time_rate(), 0.0);
  push_key(SDL_SCANCODE_F12, false, KMOD_LALT);
  push_key(SDL_SCANCODE_LALT, false);
  run_ms(50);
  EXPECT_EQ(pc::time_rate(), 1.0);
  EXPECT_EQ(frontend_.title().find("fast-forward"), std::string::npos) << frontend_.title();
}

// --scale beyond the desktop (1920 x 1080 under xvfb-run) opens at the largest scale that fits,
// and says so.
TEST_P(WindowTest, AScaleTooLargeForTheDesktopIsBroughtDownWithAWarning) {
  if (driver_ != "x11") GTEST_SKIP() << "the dummy driver has no desktop to fit";
  ::testing::internal::CaptureStderr();
  open(16);
  const std::string warning = ::testing::internal::GetCapturedStderr();
  int width = 0, height = 0;
  frontend_.with_window([&](host::SdlWindow& window) { window.drawable_size(width, height); });
  SDL_Rect usable{};
  SDL_GetDisplayUsableBounds(0, &usable);
  const unsigned fits = host::fitting_scale(usable.w, usable.h - 64);
  EXPECT_EQ(width, 640 * static_cast<int>(fits));
  EXPECT_EQ(height, 480 * static_cast<int>(fits));
  EXPECT_NE(warning.find("--scale 16 does not fit the desktop"), std::string::npos) << warning;
}

// The sharp fit on a fullscreen 1080-line desktop: the picture fills the height (1440 x 1080),
// and inside each screen pixel's own window pixels the colour is that pixel's exactly (the
// smooth step blends only across the edges of the prescaled pixels).
TEST_P(WindowTest, TheSharpFitFillsTheHeightAndKeepsEachPixelsColour) {
  if (driver_ != "x11") GTEST_SKIP() << "the dummy driver has no desktop to fill";
  // SDL's software renderer: under xvfb-run without a window manager, its OpenGL renderer keeps
  // drawing at the window's first size after the switch to fullscreen.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  open(1, host::MouseMode::seamless, host::Fit::sharp);
  unsetenv("SDL_RENDER_DRIVER");
  show_test_picture();
  push_key(SDL_SCANCODE_LALT, true, KMOD_LALT);
  tap_key(SDL_SCANCODE_RETURN, KMOD_LALT);
  push_key(SDL_SCANCODE_LALT, false);
  run_ms(100);
  ASSERT_TRUE(eventually([this] {
    int w = 0, h = 0;
    frontend_.with_window([&](host::SdlWindow& window) { window.drawable_size(w, h); });
    return w == 1920 && h == 1080;
  })) << "no fullscreen here";
  // The renderer learns the new size from the window's event, which the window takes next.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  frontend_.settle();
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  host::Placement placement;
  frontend_.with_window([&](host::SdlWindow& window) {
    window.read_drawable(rgb, width, height);
    placement = window.placement();
  });
  EXPECT_EQ(placement.rect, (host::PixelRect{240, 0, 1440, 1080}));
  EXPECT_EQ(placement.prescale_x, 2);
  const std::vector<uint8_t> screen = host::capture_screen().to_rgb();
  int wrong = 0;
  for (int sy = 1; sy < 479; sy += 7) {
    for (int sx = 1; sx < 639; sx += 5) {
      // The middle of the screen pixel's span of 2.25 window pixels.
      const int wx = 240 + (sx * 9 + 4) / 4, wy = (sy * 9 + 4) / 4;
      const uint8_t* shown = &rgb[(static_cast<std::size_t>(wy) * width + wx) * 3];
      const uint8_t* want = &screen[(static_cast<std::size_t>(sy) * 640 + sx) * 3];
      wrong += shown[0] != want[0] || shown[1] != want[1] || shown[2] != want[2];
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The title's frames are the program's own (the demonstration's views), per emulated second,
// beside the emulated speed against real time.
TEST_P(WindowTest, TheTitleCountsTheProgramsFramesAndTheSpeedOnceASecond) {
  open();
  show_test_picture();
  const uint64_t start_ns = pc::now_ns();
  // Real time would take a second of waiting; the figures are of host time in any case.
  for (int i = 0; i < 30; ++i) {
    pc::outportb(0x3C8, 0);
    pc::outportb(0x3C9, static_cast<uint8_t>(i));
    if (i % 2 == 0) ++lens_frames_shown;  // the program shows a frame every 80 ms
    run_ms(40);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  run_ms(20);
  const double emulated_seconds = static_cast<double>(pc::now_ns() - start_ns) / 1e9;
  const std::string title = frontend_.title();
  EXPECT_EQ(title.rfind("Loupe - et4000, 486DX2-66, 16-bit ISA 3 MB/s, virtual time - ", 0), 0u) << title;
  std::smatch figures;
  ASSERT_TRUE(std::regex_search(title, figures, std::regex(" - ([0-9.]+) frames/s, [0-9.]+x real time - Ctrl\\+F1 keys$")))
      << title;
  EXPECT_NEAR(std::stod(figures[1].str()), 15 / emulated_seconds, 0.6) << title;
}

// Ctrl+F1 draws the keys over the picture, in the panel's light text, and takes them away again.
TEST_P(WindowTest, CtrlF1ShowsTheKeysOverThePictureUntilPressedAgain) {
  open(1);
  show_test_picture();
  run_ms(50);
  const auto panel_pixels = [this] {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    frontend_.with_window([&](host::SdlWindow& window) { window.read_drawable(rgb, width, height); });
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) count += rgb[i] == 0xF0 && rgb[i + 1] == 0xF0 && rgb[i + 2] == 0xF0;
    return count;
  };
  const std::size_t before = panel_pixels();
  tap_hotkey(SDL_SCANCODE_F1, KMOD_LCTRL);
  run_ms(20);
  for (const host::HotkeyHelp& key : host::hotkey_help) {
    EXPECT_TRUE(panel_shows(std::string(key.keys) + std::string(11 - key.keys.size(), ' ') + std::string(key.description)))
        << key.keys;
  }
  EXPECT_TRUE(panel_shows("closing it again powers off"));
  EXPECT_GT(panel_pixels(), before + 2000) << "the keys are drawn in the window";
  tap_hotkey(SDL_SCANCODE_F1, KMOD_LCTRL);
  run_ms(20);
  EXPECT_TRUE(eventually([&] { return ask<std::vector<std::string>>([](host::SdlWindow& w) { return w.panel(); }).empty(); }));
  EXPECT_EQ(panel_pixels(), before);
}

TEST_P(WindowTest, MouseCaptureTogglesAndTheTitleNamesItsRelease) {
  open();
  tap_hotkey(SDL_SCANCODE_F10, KMOD_LCTRL);
  run_ms(20);
  if (!mouse_grabbed()) GTEST_SKIP() << "this video driver has no relative mouse mode";
  EXPECT_NE(ask<std::string>([](host::SdlWindow& w) { return w.title(); }).find("Ctrl+F10 releases the mouse"),
            std::string::npos);
  tap_hotkey(SDL_SCANCODE_F10, KMOD_LCTRL);
  run_ms(20);
  EXPECT_FALSE(mouse_grabbed());
}

TEST(WindowSettings, TheCommandLineChoosesScaleFullscreenMouseAndTheTitleNamesTheMachine) {
  host::Options options;
  const char* argv[] = {"loupe", "--adapter", "cirrus", "--cpu", "pentium", "--speed", "vlb", "--scale", "3",
                        "--fullscreen", "--mouse-capture"};
  ASSERT_TRUE(host::parse_options(11, argv, options).run);
  const host::SdlFrontend::Settings settings = host::sdl_frontend_settings(options);
  EXPECT_EQ(settings.window.scale, 3u);
  EXPECT_TRUE(settings.window.fullscreen);
  EXPECT_EQ(settings.window.mouse, host::MouseMode::captured);
  EXPECT_EQ(settings.window.title, "Loupe - cirrus, Pentium 100, VESA local bus 16 MB/s");
  EXPECT_EQ(settings.screenshot_dir, std::filesystem::current_path().string());

  host::Options plain;
  const char* plain_argv[] = {"loupe", "--virtual-time"};
  ASSERT_TRUE(host::parse_options(2, plain_argv, plain).run);
  const host::SdlFrontend::Settings defaults = host::sdl_frontend_settings(plain);
  EXPECT_EQ(defaults.window.scale, 0u);
  EXPECT_FALSE(defaults.window.fullscreen);
  EXPECT_EQ(defaults.window.mouse, host::MouseMode::seamless);
  EXPECT_EQ(defaults.window.title, "Loupe - et4000, 486DX2-66, 16-bit ISA 3 MB/s, virtual time");

  // --capture-dir chooses where the keys' screenshots and recordings go.
  const loupe_test::ScratchFolder captures;
  host::Options chosen;
  const std::string folder = captures.path().string();
  const char* chosen_argv[] = {"loupe", "--capture-dir", folder.c_str()};
  ASSERT_TRUE(host::parse_options(3, chosen_argv, chosen).run);
  EXPECT_EQ(host::sdl_frontend_settings(chosen).screenshot_dir, folder);
}

INSTANTIATE_TEST_SUITE_P(VideoDrivers, WindowTest, ::testing::Values("dummy", "x11"),
                         [](const auto& driver_info) { return std::string(driver_info.param); });

}  // namespace

#endif  // LOUPE_HAVE_SDL
