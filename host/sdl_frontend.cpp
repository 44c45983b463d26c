// The window frontend: the window's thread, and what the machine's thread does at each retrace:
// input in, the screen out, F12 screenshots, and the two-step close.
#include "host/sdl_frontend.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "host/png_writer.h"
#include "host/screen_image.h"
#include "host/screen_mouse.h"
#include "host/status_line.h"
#include "host/text_blink.h"
#include "platform/machine.h"

namespace host {

namespace {

// Screens closer together than this are not handed over: when the machine catches up with the
// host clock several retraces fall due at once, and only the last picture of them needs showing.
constexpr auto MIN_HANDOVER_INTERVAL = std::chrono::milliseconds(4);
// How often the window looks at the host's events when no screen comes.
constexpr auto EVENT_POLL_INTERVAL = std::chrono::milliseconds(5);
// How often the held last screen looks for the key or close that dismisses it.
constexpr auto HOLD_POLL_INTERVAL = std::chrono::milliseconds(20);

// A break code is the make code with bit 7 set: 0x01 | 0x80 = 0x81.
constexpr uint8_t ESCAPE_MAKE = 0x01;
constexpr uint8_t ESCAPE_BREAK = 0x81;

}  // namespace

// The thread must be joined before its member is destroyed, since destroying a joinable
// std::thread ends the process.
SdlFrontend::~SdlFrontend() { stop(); }

// Blocks until run_window reports through the promise, where an empty string means success. A
// window left from an earlier call is stopped first, so `settings_` and `stopping_` are written
// while no thread reads them. After a failure the thread is joined, and a thread that is not
// joinable is how the other methods know there is no window.
bool SdlFrontend::open(const Settings& settings, std::string& error) {
  stop();
  settings_ = settings;
  stopping_ = false;
  std::promise<std::string> opened;
  std::future<std::string> outcome = opened.get_future();
  thread_ = std::thread([this, opened = std::move(opened)]() mutable { run_window(settings_.window, opened); });
  error = outcome.get();
  if (error.empty()) return true;
  thread_.join();
  return false;
}

// Appends under the lock, so the machine's thread later sees the input in the order it was posted.
void SdlFrontend::post(HostInput input) {
  std::lock_guard lock(mutex_);
  input_.push_back(input);
}

void SdlFrontend::run_window(const WindowSettings& settings, std::promise<std::string>& opened) {
  using Kind = HostInput::Kind;
  // These callbacks take `mutex_`, which is not recursive, so the loop below calls into the window
  // only with the lock released.
  WindowInput input;
  input.key_byte = [this](uint8_t byte) { post({Kind::key_byte, byte}); };
  input.mouse_place = [this](int x, int y) { post({Kind::mouse_place, x, y}); };
  input.mouse_motion = [this](int dx, int dy) { post({Kind::mouse_motion, dx, dy}); };
  input.mouse_buttons = [this](uint8_t mask) { post({Kind::mouse_buttons, mask}); };
  input.screenshot = [this] { post({Kind::screenshot}); };
  input.close = [this] { post({Kind::close}); };
  input.quit = [this] { post({Kind::quit}); };

  SdlWindow window;
  std::string error;
  const bool ok = window.open(settings, std::move(input), error);
  // Lets open() go on. A failure without a reason gets a text here, because open() would take an
  // empty string for success.
  opened.set_value(ok ? std::string() : (error.empty() ? "the window could not be made" : error));
  if (!ok) return;

  while (true) {
    std::optional<ScreenImage> screen;
    std::vector<std::function<void(SdlWindow&)>> tasks;
    {
      std::unique_lock lock(mutex_);
      // A screen, a task or the end cuts the wait short; otherwise it times out, so the host's
      // events are pumped even when the machine sends nothing.
      wake_.wait_for(lock, EVENT_POLL_INTERVAL, [this] { return stopping_ || next_screen_ || !tasks_.empty(); });
      if (stopping_) break;
      // The swap leaves `next_screen_` empty, so a picture is presented once; one replaced before
      // this point is skipped.
      screen.swap(next_screen_);
      tasks.swap(tasks_);
    }
    // The screen first: the mouse's events are placed on the picture that is showing.
    if (screen) window.present(*screen);
    window.pump_events();
    for (const auto& task : tasks) task(window);
    {
      std::lock_guard lock(mutex_);
      // Counted after the pump and the tasks, as settle() takes each count for a finished round.
      ++loops_;
    }
    looped_.notify_all();
  }
  window.close();
}

void SdlFrontend::settle() {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) return;
  // With `loops_` at 7 the target is 9: the round that makes it 8 may have pumped already, but the
  // one that makes it 9 starts after this call.
  const uint64_t target = loops_ + 2;  // the loop under way may have pumped before the call
  wake_.notify_one();
  looped_.wait(lock, [&] { return loops_ >= target || stopping_; });
}

// The queued lambda refers to this call's locals, which is why the call stays until the task has
// run. It must not be called on the window's thread, which would then wait for itself.
void SdlFrontend::with_window(const std::function<void(SdlWindow&)>& task) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable() || stopping_) return;
    tasks_.push_back([&](SdlWindow& window) {
      task(window);
      done.set_value();
    });
  }
  wake_.notify_one();
  finished.wait();
}

// `screenshot_number_` is left alone, so the numbering goes on from one run to the next.
void SdlFrontend::start() {
  close_requests_ = 0;
  quit_requested_ = screenshot_wanted_ = handed_ = false;
}

FrameResult SdlFrontend::frame() {
  std::vector<HostInput> input;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue in one swap keeps the lock short: the window can post again while the
    // devices are fed.
    input.swap(input_);
  }
  for (const HostInput& in : input) {
    switch (in.kind) {
      case HostInput::Kind::key_byte: pc::keyboard_byte(static_cast<uint8_t>(in.a)); break;
      case HostInput::Kind::mouse_place: place_mouse_on_picture(in.a, in.b); break;
      case HostInput::Kind::mouse_motion: pc::mouse_motion(in.a, in.b); break;
      case HostInput::Kind::mouse_buttons: pc::mouse_buttons(static_cast<uint8_t>(in.a)); break;
      case HostInput::Kind::screenshot: screenshot_wanted_ = true; break;
      case HostInput::Kind::close:
        // Only the first close types Escape. The count lasts between frames, so a second close
        // powers off whether it comes in the same batch or much later.
        if (++close_requests_ == 1) {
          pc::keyboard_byte(ESCAPE_MAKE);
          pc::keyboard_byte(ESCAPE_BREAK);
        }
        break;
      case HostInput::Kind::quit: quit_requested_ = true; break;
    }
  }
  if (close_requests_ >= 2 || quit_requested_) return FrameResult::power_off;

  const auto now = std::chrono::steady_clock::now();
  // The first frame of a run is due whatever `last_handed_` holds. After that, a retrace 3 ms
  // after the last handover is passed over and one at 4 ms is shown.
  const bool handover_due = !handed_ || now - last_handed_ >= MIN_HANDOVER_INTERVAL;
  // A wanted screenshot still needs the capture below, even if the picture is then not handed
  // over.
  if (!handover_due && !screenshot_wanted_) return FrameResult::carry_on;

  ScreenImage image = capture_screen(text_blink_at_frame(pc::counters().retraces));
  if (screenshot_wanted_) {
    screenshot_wanted_ = false;
    // This has to come before the handover, which moves the image away.
    take_screenshot(image);
  }
  if (handover_due) {
    {
      std::lock_guard lock(mutex_);
      next_screen_ = std::move(image);
    }
    wake_.notify_one();
    last_handed_ = now;
    handed_ = true;
  }
  return FrameResult::carry_on;
}

void SdlFrontend::hold_last_screen() {
  if (!thread_.joinable()) return;
  const std::string title = settings_.window.title + " - ended: press a key or close the window";
  with_window([&title](SdlWindow& window) { window.set_title(title); });
  {
    std::lock_guard lock(mutex_);
    input_.clear();  // what the user did while the program ran does not dismiss its end
  }
  const auto start = std::chrono::steady_clock::now();
  // No real frame falls in this value's group of eight, so the first pass hands over a screen.
  uint64_t shown_frame = UINT64_MAX;
  while (true) {
    // The cursor blinks at the text mode's 70 Hz, counted on the host's clock.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // For example, 114 ms gives frame 7 and 115 ms gives frame 8.
    const uint64_t frame = static_cast<uint64_t>(elapsed.count()) * 70 / 1000;
    bool dismissed = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      for (const HostInput& in : input_) {
        // A break code has bit 7 set, so letting go of a key still held when the program ended
        // (0x81 for Escape) does not dismiss the screen.
        const bool key_down = in.kind == HostInput::Kind::key_byte && in.a < 0x80 && in.a != 0xE0;
        const bool click = in.kind == HostInput::Kind::mouse_buttons && in.a != 0;
        if (key_down || click || in.kind == HostInput::Kind::close || in.kind == HostInput::Kind::quit) dismissed = true;
      }
      input_.clear();
      // A new picture is captured only when the frame enters another group of eight: frames 0 to 7
      // share one, and frame 8 brings the next.
      if (!dismissed && frame / 8 != shown_frame / 8) next_screen_ = capture_screen(text_blink_at_frame(frame));
    }
    if (dismissed) return;
    shown_frame = frame;
    wake_.notify_one();
    std::this_thread::sleep_for(HOLD_POLL_INTERVAL);
  }
}

// Can be called again, or with no window open, because only a joinable thread is joined. Notifying
// `looped_` also frees a settle() that is waiting for rounds that will not come.
void SdlFrontend::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  looped_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SdlFrontend::take_screenshot(const ScreenImage& image) {
  // The next free name, so earlier screenshots are never overwritten.
  namespace fs = std::filesystem;
  fs::path path;
  do {
    char name[32];
    // The number goes up before use and is kept, so with 0001 and 0002 on disk the first
    // screenshot is loupe-0003.png and the next search starts at 0004.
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
  settings.window.visible_only = true;
  pc::Profile profile = options.profile;
  // A run in a window is paced in real time unless the options say otherwise; the title describes
  // the profile with that choice applied.
  profile.real_time = options.real_time.value_or(true);
  settings.window.title = "Loupe - " + describe_machine(profile);
  // With an error code the call does not throw. On failure the directory is empty and screenshot
  // names are relative.
  std::error_code error;
  settings.screenshot_dir = std::filesystem::current_path(error).string();
  return settings;
}

std::unique_ptr<Frontend> open_sdl_frontend(const Options& options, std::string& why_not) {
  auto frontend = std::make_unique<SdlFrontend>();
  if (!frontend->open(sdl_frontend_settings(options), why_not)) {
    // Searching backwards from position 0 matches only at the start, so a reason that begins with
    // "no display" is passed on unchanged.
    if (why_not.rfind("no display", 0) != 0) why_not = "cannot open the window: " + why_not;
    return nullptr;
  }
  return frontend;
}

}  // namespace host
