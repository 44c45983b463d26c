// The window frontend: the window's thread, and what the machine's thread does at each retrace:
// input in, the screen out, F12 screenshots, and the two-step close.
#include "host/window/sdl_frontend.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <SDL_scancode.h>

#include "app/observation.h"
#include "host/capture/png_writer.h"
#include "host/capture/recorder_factory.h"
#include "host/cli/bus_speeds.h"
#include "host/cli/stop_signals.h"
#include "host/run/status_line.h"
#include "host/screen/screen_image.h"
#include "host/screen/screen_mouse.h"
#include "host/screen/text_blink.h"
#include "host/script/script.h"
#include "host/window/sdl_display_faults.h"
#include "host/window/sdl_keymap.h"
#include "platform/machine.h"

namespace host {

namespace {

// Screens closer together than this are not handed over: when the machine catches up with the
// host clock several retraces fall due at once, and only the last picture of them needs showing.
constexpr auto MIN_HANDOVER_INTERVAL = std::chrono::milliseconds(4);
// How often the window looks at the host's events when no screen comes.
constexpr auto EVENT_POLL_INTERVAL = std::chrono::milliseconds(5);
// How often the title's figures are counted again.
constexpr auto TITLE_INTERVAL = std::chrono::seconds(1);
// How often the held last screen looks for the key or close that dismisses it.
constexpr auto HOLD_POLL_INTERVAL = std::chrono::milliseconds(20);
// How long the messages over the picture stay: news, news that asks for something, and a pause
// (until it ends).
constexpr uint32_t MESSAGE_MS = 3000;
constexpr uint32_t WARNING_MS = 6000;
constexpr uint32_t UNTIL_TAKEN_AWAY_MS = 24 * 3600 * 1000;

bool same_screen(const ScreenImage& a, const ScreenImage& b) {
  return a.width == b.width && a.height == b.height && a.palette == b.palette && a.pixels == b.pixels;
}

// The next free loupe-NNNN name with this extension in the folder, counting on from `number`, so
// that earlier files are never overwritten.
std::filesystem::path next_free_name(const std::string& folder, unsigned& number, const char* extension) {
  std::filesystem::path path;
  do {
    char name[32];
    std::snprintf(name, sizeof name, "loupe-%04u.%s", ++number, extension);
    path = std::filesystem::path(folder) / name;
  } while (std::filesystem::exists(path) && number < 9999);
  return path;
}

}  // namespace

SdlFrontend::SdlFrontend() = default;

SdlFrontend::~SdlFrontend() { stop(); }

bool SdlFrontend::open(const Settings& settings, std::string& error) {
  start_opening(settings);
  show_window();
  return opened(error);
}

void SdlFrontend::start_opening(const Settings& settings) {
  stop();
  settings_ = settings;
  stopping_ = false;
  window_gone_ = false;
  show_window_ = false;
  opening_ = true;
  open_error_.clear();
  thread_ = std::thread([this] { run_window(settings_.window); });
}

void SdlFrontend::show_window() {
  {
    std::lock_guard lock(mutex_);
    show_window_ = true;
  }
  opening_ended_.notify_all();
}

bool SdlFrontend::opening() const {
  std::lock_guard lock(mutex_);
  return opening_;
}

bool SdlFrontend::opened(std::string& why_not) {
  {
    std::unique_lock lock(mutex_);
    opening_ended_.wait(lock, [this] { return !opening_; });
    if (open_error_.empty()) return true;
    // SDL's invisible drivers (a display that cannot be reached) say "no display ..." themselves.
    why_not = open_error_.rfind("no display", 0) == 0 ? open_error_ : "cannot open the window: " + open_error_;
  }
  if (thread_.joinable()) thread_.join();
  return false;
}

void SdlFrontend::end_opening(const std::string& error) {
  {
    std::lock_guard lock(mutex_);
    opening_ = false;
    open_error_ = error;
  }
  opening_ended_.notify_all();
}

void SdlFrontend::post(HostInput input) {
  {
    std::lock_guard lock(mutex_);
    input_.push_back(input);
  }
  input_ready_.notify_one();
}

void SdlFrontend::run_window(const WindowSettings& settings) {
  using Kind = HostInput::Kind;
  WindowInput input;
  input.key = [this](int code, bool down) { post({Kind::key, code, down ? 1 : 0}); };
  input.mouse_place = [this](int x, int y) { post({Kind::mouse_place, x, y}); };
  input.mouse_motion = [this](int dx, int dy) { post({Kind::mouse_motion, dx, dy}); };
  input.mouse_buttons = [this](uint8_t mask) { post({Kind::mouse_buttons, mask}); };
  input.action = [this](HostAction action, bool down) { post({Kind::action, static_cast<int>(action), down ? 1 : 0}); };
  input.close = [this] { post({Kind::close}); };
  input.quit = [this] { post({Kind::quit}); };

  // SDL's start (loading it, the display's connection) is most of the opening and shows nothing,
  // so it does not wait for the run to be allowed.
  std::string error;
  if (!start_sdl_video(settings.visible_only, error)) {
    end_opening(error.empty() ? "SDL's video could not be started" : error);
    return;
  }
  {
    std::unique_lock lock(mutex_);
    opening_ended_.wait(lock, [this] { return show_window_ || stopping_; });
    if (stopping_) {
      lock.unlock();
      end_opening("the run ended before its window opened");
      return;
    }
  }
  SdlWindow window;
  const bool ok = window.open(settings, std::move(input), error);
  end_opening(ok ? std::string() : (error.empty() ? "the window could not be made" : error));
  if (!ok) return;

  while (true) {
    std::optional<ScreenImage> screen;
    std::vector<std::function<void(SdlWindow&)>> tasks;
    {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, EVENT_POLL_INTERVAL, [this] { return stopping_ || next_screen_ || !tasks_.empty(); });
      if (stopping_) break;
      screen.swap(next_screen_);
      tasks.swap(tasks_);
    }
    // The screen first: the mouse's events are placed on the picture that is showing.
    if (screen) window.present(*screen);
    window.pump_events();
    for (const auto& task : tasks) task(window);
    const bool failed = display_fault() != DisplayFault::none;
    {
      std::lock_guard lock(mutex_);
      ++loops_;
      window_gone_ = failed;
    }
    looped_.notify_all();
    if (failed) {
      // Nothing more goes to the display: the machine's thread is told, and the window is let go
      // without a word to the display (SdlWindow leaves SDL's objects as they are).
      post({Kind::display_fault});
      break;
    }
  }
  window.close();
}

void SdlFrontend::settle() {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) return;
  const uint64_t target = loops_ + 2;  // the loop under way may have pumped before the call
  wake_.notify_one();
  looped_.wait(lock, [&] { return loops_ >= target || stopping_ || window_gone_; });
}

void SdlFrontend::with_window(const std::function<void(SdlWindow&)>& task) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable() || stopping_ || window_gone_) return;
    tasks_.push_back([&](SdlWindow& window) {
      task(window);
      done.set_value();
    });
  }
  wake_.notify_one();
  finished.wait();
}

void SdlFrontend::start() {
  close_requests_ = 0;
  power_off_reason_.clear();
  quit_requested_ = screenshot_wanted_ = handed_ = fast_forward_ = false;
  held_input_.clear();
  held_keys_ = HeldKeys();
  screens_handed_ = title_mark_handed_ = 0;
  title_mark_frames_ = observe_system().lens_frames_shown;
  title_mark_emulated_ = pc::now_ns();
  title_mark_host_ = std::chrono::steady_clock::now();
  figures_.clear();
  update_title(true);
}

bool SdlFrontend::paused() {
  std::lock_guard lock(mutex_);
  return holding_;
}

void SdlFrontend::key(int code, bool down, uint64_t now) {
  held_keys_.press(code, down, [bytes = pc_key_bytes(code, down)] {
    for (const uint8_t byte : bytes) pc::keyboard_byte(byte);
  }, now, pc::counters().clock_reads);
}

bool SdlFrontend::take_input(bool in_pause) {
  std::vector<HostInput> input;
  input.swap(held_input_);
  {
    std::lock_guard lock(mutex_);
    input.insert(input.end(), input_.begin(), input_.end());
    input_.clear();
  }
  // One moment for the whole batch (sending a byte lets a little emulated time pass), so keys
  // that came together keep their order when they are held back.
  const uint64_t now = pc::now_ns();
  const uint64_t reads = pc::counters().clock_reads;
  for (const HostInput& in : input) {
    if (in_pause && in.kind != HostInput::Kind::action && in.kind != HostInput::Kind::quit &&
        in.kind != HostInput::Kind::display_fault) {
      // Keys and mouse wait for the machine to run again; so does a close, which resumes it
      // (the program is to see the Escape and open its dialog).
      held_input_.push_back(in);
      if (in.kind == HostInput::Kind::close) {
        std::lock_guard lock(mutex_);
        pause_requested_ = false;
      }
      continue;
    }
    switch (in.kind) {
      case HostInput::Kind::key: key(in.a, in.b != 0, now); break;
      // Motion waits behind a button's release kept back, so a click lands where it was made.
      case HostInput::Kind::mouse_place:
        held_keys_.other([x = in.a, y = in.b] { place_mouse_on_picture(x, y); }, now, reads);
        break;
      case HostInput::Kind::mouse_motion:
        held_keys_.other([dx = in.a, dy = in.b] { pc::mouse_motion(dx, dy); }, now, reads);
        break;
      case HostInput::Kind::mouse_buttons:
        held_keys_.buttons(static_cast<uint8_t>(in.a), [](uint8_t mask) { pc::mouse_buttons(mask); }, now, reads);
        break;
      case HostInput::Kind::action: act(static_cast<HostAction>(in.a), in.b != 0); break;
      case HostInput::Kind::close:
        // The first close types Escape, held as a quick press is, so that the program's
        // once-a-frame look at its key table sees it.
        if (++close_requests_ == 1) {
          key(SDL_SCANCODE_ESCAPE, true, now);
          key(SDL_SCANCODE_ESCAPE, false, now);
          show_message({"Closing typed Escape for the program (its exit dialog opens).",
                        "Close the window again to power the machine off."},
                       WARNING_MS);
        }
        break;
      case HostInput::Kind::quit: quit_requested_ = true; break;
      case HostInput::Kind::display_fault:
        quit_requested_ = true;
        power_off_reason_ = describe_display_fault(display_fault());
        break;
    }
  }
  return close_requests_ < 2 && !quit_requested_;
}

void SdlFrontend::act(HostAction action, bool down) {
  switch (action) {
    case HostAction::pause:
      if (down) {
        std::lock_guard lock(mutex_);
        pause_requested_ = !pause_requested_;
      }
      break;
    case HostAction::fast_forward:
      if (fast_forward_ == down || !pc::profile().real_time) break;
      fast_forward_ = down;
      pc::set_time_rate(down ? 0.0 : 1.0);
      update_title(true);
      break;
    case HostAction::speed_up: step_speed(+1); break;
    case HostAction::speed_down: step_speed(-1); break;
    case HostAction::screenshot: screenshot_wanted_ = true; break;
    case HostAction::record: toggle_recording(); break;
    default: break;  // the window's own
  }
}

void SdlFrontend::step_speed(int direction) {
  // The bus of the table next to the one in use (a bus of the user's own figures steps to the
  // nearest of the table in that direction); the table's ends stay where they are.
  const pc::Profile& profile = pc::profile();
  const auto throughput = [](const BusSpeedProfile& bus) {
    return bus.video_bus_bytes_per_second == 0 ? UINT64_MAX : uint64_t{bus.video_bus_bytes_per_second};
  };
  const uint64_t now = profile.video_bus_bytes_per_second == 0 ? UINT64_MAX : profile.video_bus_bytes_per_second;
  const BusSpeedProfile* chosen = nullptr;
  for (const BusSpeedProfile& bus : bus_speed_profiles) {
    if (direction > 0 && throughput(bus) > now && (!chosen || throughput(bus) < throughput(*chosen))) chosen = &bus;
    if (direction < 0 && throughput(bus) < now && (!chosen || throughput(bus) > throughput(*chosen))) chosen = &bus;
  }
  if (!chosen) return;
  pc::set_bus_speed(chosen->video_bus_bytes_per_second, chosen->port_access_ns);
  std::fprintf(stderr, "loupe: %s\n", describe_machine(pc::profile()).c_str());
  show_message({std::string(direction > 0 ? "Faster: " : "Slower: ") + describe_machine(pc::profile())}, MESSAGE_MS);
  update_title(true);
}

void SdlFrontend::toggle_recording() {
  if (recording_) {
    stop_recording();
    return;
  }
  const std::filesystem::path path = next_free_name(settings_.screenshot_dir, recording_number_, "mkv");
  auto recorder = make_recorder(path.string());
  std::string error;
  if (!recorder->open(path.string(), error)) {
    std::fprintf(stderr, "loupe: recording %s: %s; the file was not written\n", path.string().c_str(), error.c_str());
    show_message({"Recording not started: " + error, path.string()}, WARNING_MS);
    output_failed_ = true;
    return;
  }
  recorder->set_byte_limit(settings_.record_limit_bytes);
  recording_ = std::move(recorder);
  last_recording_ = path.string();
  std::fprintf(stderr, "loupe: recording to %s\n", last_recording_.c_str());
  show_message({"Recording to " + last_recording_, std::string(hotkey_keys(HostAction::record)) + " stops it"},
               MESSAGE_MS);
  update_title(true);
}

void SdlFrontend::stop_recording() {
  if (!recording_) return;
  std::string error;
  if (recording_->close(pc::now_ns(), error)) {
    std::fprintf(stderr, "loupe: recording %s written\n", last_recording_.c_str());
    show_message({"Recording saved: " + last_recording_}, MESSAGE_MS);
  } else {
    std::fprintf(stderr, "loupe: recording %s: %s; the file was not written\n", last_recording_.c_str(), error.c_str());
    show_message({"Recording not saved: " + error, last_recording_}, WARNING_MS);
    output_failed_ = true;
  }
  recording_.reset();
  update_title(true);
}

void SdlFrontend::show_message(std::vector<std::string> lines, uint32_t shown_ms) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back([lines = std::move(lines), shown_ms](SdlWindow& window) { window.show_panel(lines, shown_ms); });
  }
  wake_.notify_one();
}

void SdlFrontend::set_window_title(const std::string& title) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  tasks_.push_back([title](SdlWindow& window) { window.set_title(title); });
}

void SdlFrontend::update_title(bool now) {
  const auto host_now = std::chrono::steady_clock::now();
  if (host_now - title_mark_host_ >= TITLE_INTERVAL) {
    const double host_seconds = std::chrono::duration<double>(host_now - title_mark_host_).count();
    const double emulated_seconds = static_cast<double>(pc::now_ns() - title_mark_emulated_) / 1e9;
    // The frames the program itself drew (the demonstration's views) per emulated second: how
    // fast it runs on this machine, whatever the host shows of it. The playground counts none.
    const uint32_t frames = observe_system().lens_frames_shown;
    char figures[80] = {};
    if (frames != 0 && emulated_seconds > 0) {
      std::snprintf(figures, sizeof figures, "%.1f frames/s, ",
                    static_cast<double>(frames - title_mark_frames_) / emulated_seconds);
    }
    std::snprintf(figures + std::strlen(figures), sizeof figures - std::strlen(figures), "%.2fx real time",
                  emulated_seconds / host_seconds);
    figures_ = figures;
    title_mark_host_ = host_now;
    title_mark_emulated_ = pc::now_ns();
    title_mark_handed_ = screens_handed_;
    title_mark_frames_ = frames;
    now = true;
  }
  if (!now) return;
  std::string title = "Loupe - " + describe_machine(pc::profile());
  bool is_paused = false;
  {
    std::lock_guard lock(mutex_);
    is_paused = pause_requested_;
  }
  if (is_paused) {
    title += " - paused (" + std::string(hotkey_keys(HostAction::pause)) + " resumes)";
  } else if (!figures_.empty()) {
    title += " - " + figures_;
  }
  if (fast_forward_) title += " - fast-forward";
  if (recording_) title += " - recording";
  title += " - " + std::string(hotkey_keys(HostAction::help)) + " keys";
  if (title == title_) return;
  title_ = title;
  set_window_title(title);
  wake_.notify_one();
}

void SdlFrontend::wait_while_paused() {
  {
    std::lock_guard lock(mutex_);
    if (!pause_requested_) return;
  }
  update_title(true);
  show_message({"Paused: the emulated clock stands still.",
                std::string(hotkey_keys(HostAction::pause)) + " resumes; the window's keys still act."},
               UNTIL_TAKEN_AWAY_MS);
  while (true) {
    {
      std::unique_lock lock(mutex_);
      holding_ = true;
      input_ready_.wait_for(lock, std::chrono::milliseconds(100),
                            [this] { return !pause_requested_ || stopping_ || !input_.empty(); });
      // A stop signal ends the pause: the run powers the machine off at this retrace.
      const bool resume = !pause_requested_ || stopping_ || stop_signal() != 0;
      holding_ = !resume;
      if (resume) break;
    }
    // Input while paused: the hotkeys act (a screenshot, resuming); the program's keys and mouse
    // wait until it runs again.
    if (!take_input(true)) return;
    if (screenshot_wanted_) {
      screenshot_wanted_ = false;
      take_screenshot(capture_screen(text_blink_at_frame(pc::counters().retraces)));
    }
  }
  show_message({"Resumed"}, MESSAGE_MS / 2);
  // The host time of the pause is not caught up.
  pc::set_time_rate(fast_forward_ ? 0.0 : 1.0);
  title_mark_host_ = std::chrono::steady_clock::now();
  title_mark_emulated_ = pc::now_ns();
  title_mark_handed_ = screens_handed_;
  title_mark_frames_ = observe_system().lens_frames_shown;
  update_title(true);
}

FrameResult SdlFrontend::frame() {
  if (!take_input(false)) return FrameResult::power_off;
  wait_while_paused();
  if (quit_requested_) return FrameResult::power_off;
  if (!held_input_.empty() && !take_input(false)) return FrameResult::power_off;
  held_keys_.due(pc::now_ns(), pc::counters().clock_reads);

  const auto now = std::chrono::steady_clock::now();
  const bool handover_due = !handed_ || now - last_handed_ >= MIN_HANDOVER_INTERVAL;
  if (handover_due || screenshot_wanted_ || recording_) {
    ScreenImage image = capture_screen(text_blink_at_frame(pc::counters().retraces));
    if (screenshot_wanted_) {
      screenshot_wanted_ = false;
      take_screenshot(image);
    }
    if (recording_ && !recording_->limit_reached()) {
      recording_->add_frame(image, pc::now_ns());
      if (recording_->limit_reached()) {
        std::fprintf(stderr, "loupe: recording %s reached --record-limit and ends there\n", last_recording_.c_str());
        stop_recording();
      }
    }
    // Only a screen that changed goes to the window: a still picture is not drawn again.
    if (handover_due && (!handed_ || !same_screen(image, last_screen_))) {
      last_screen_ = image;
      {
        std::lock_guard lock(mutex_);
        next_screen_ = std::move(image);
      }
      wake_.notify_one();
      last_handed_ = now;
      handed_ = true;
      ++screens_handed_;
    }
  }
  update_title(false);
  return FrameResult::carry_on;
}

bool SdlFrontend::display_lost() const { return left_opening_ || display_fault() == DisplayFault::lost; }

void SdlFrontend::hold_last_screen() {
  {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable() || window_gone_) return;
  }
  const std::string title = settings_.window.title + " - ended: press a key or close the window";
  with_window([&title](SdlWindow& window) { window.set_title(title); });
  {
    std::lock_guard lock(mutex_);
    input_.clear();  // what the user did while the program ran does not dismiss its end
  }
  const auto start = std::chrono::steady_clock::now();
  uint64_t shown_frame = UINT64_MAX;
  while (true) {
    // The cursor blinks at the text mode's 70 Hz, counted on the host's clock.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const uint64_t frame = static_cast<uint64_t>(elapsed.count()) * 70 / 1000;
    bool dismissed = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      for (const HostInput& in : input_) {
        const bool key_down = in.kind == HostInput::Kind::key && in.b != 0;
        const bool click = in.kind == HostInput::Kind::mouse_buttons && in.a != 0;
        if (key_down || click || in.kind == HostInput::Kind::close || in.kind == HostInput::Kind::quit) dismissed = true;
        if (in.kind == HostInput::Kind::display_fault) {
          std::fprintf(stderr, "loupe: %s: the window is closed\n", describe_display_fault(display_fault()).c_str());
          dismissed = true;
        }
      }
      input_.clear();
      if (!dismissed && frame / 8 != shown_frame / 8) next_screen_ = capture_screen(text_blink_at_frame(frame));
    }
    if (dismissed) return;
    if (const int signal = stop_signal(); signal != 0) {
      std::fprintf(stderr, "loupe: %s: the window is closed\n", stop_signal_name(signal).c_str());
      return;
    }
    shown_frame = frame;
    wake_.notify_one();
    std::this_thread::sleep_for(HOLD_POLL_INTERVAL);
  }
}

void SdlFrontend::stop() {
  stop_recording();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  looped_.notify_all();
  opening_ended_.notify_all();
  if (!thread_.joinable()) return;
  if (opening() && stop_signal() != 0) {
    // Stopped by a signal while the display has not yet answered the opening: the thread is
    // left where it waits, and the process ends without it (display_lost()).
    left_opening_ = true;
    thread_.detach();
    return;
  }
  thread_.join();
}

void SdlFrontend::take_screenshot(const ScreenImage& image) {
  const std::filesystem::path path = next_free_name(settings_.screenshot_dir, screenshot_number_, "png");
  std::string error;
  if (write_png(path.string(), image, error)) {
    last_screenshot_ = path.string();
    std::fprintf(stderr, "loupe: screenshot %s\n", last_screenshot_.c_str());
    show_message({"Screenshot saved: " + last_screenshot_}, MESSAGE_MS);
  } else {
    std::fprintf(stderr, "loupe: screenshot %s: %s; the file was not written\n", path.string().c_str(), error.c_str());
    show_message({"Screenshot not saved: " + error, path.string()}, WARNING_MS);
    output_failed_ = true;
  }
}

SdlFrontend::Settings sdl_frontend_settings(const Options& options) {
  SdlFrontend::Settings settings;
  settings.window.scale = options.scale;
  settings.window.fullscreen = options.fullscreen;
  settings.window.mouse = options.mouse_capture ? MouseMode::captured : MouseMode::seamless;
  settings.window.fit = options.sharp_fit ? Fit::sharp : Fit::whole;
  settings.record_limit_bytes = uint64_t{options.record_limit_mb} * 1'000'000;
  settings.window.visible_only = true;
  pc::Profile profile = options.profile;
  profile.real_time = options.real_time.value_or(true);
  settings.window.title = "Loupe - " + describe_machine(profile);
  std::error_code error;
  settings.screenshot_dir =
      options.capture_dir.empty() ? std::filesystem::current_path(error).string() : options.capture_dir;
  return settings;
}

std::unique_ptr<Frontend> open_sdl_frontend(const Options& options, std::string& why_not) {
  auto frontend = start_sdl_frontend(options);
  frontend->show_window();
  if (!frontend->opened(why_not)) return nullptr;
  return frontend;
}

std::unique_ptr<SdlFrontend> start_sdl_frontend(const Options& options) {
  auto frontend = std::make_unique<SdlFrontend>();
  frontend->start_opening(sdl_frontend_settings(options));
  return frontend;
}

}  // namespace host
