// The --verbose status line.
#include "host/run/status_line.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/cli/bus_speeds.h"
#include "host/cli/processors.h"
#include "platform/machine.h"

namespace host {

namespace {

// Measures how fast the program draws and prints it as text lines. Each call of frame compares the
// picture with the stored one and counts a change; once a second of emulated time has passed since
// the last mark, it prints the rates between that mark and a new one. finish does the same from
// the mark taken at construction. Only frame raises the drawn count, so it has to be called at
// each retrace. The constant here is the PC timer's input clock divided by a full 16-bit count,
// about 18.2 ticks a second.
constexpr double TIMER_HZ = 1193182.0 / 65536.0;
// A line for every emulated second: a headless run in virtual time, which goes much faster than
// the host's clock, tells each of its seconds too, and a paused window tells none.
constexpr uint64_t LINE_INTERVAL_NS = 1'000'000'000;

// Counts in millions of bytes, and %g drops trailing zeros: 3000000 gives 3 MB/s, 2500000 gives
// 2.5 MB/s.
std::string megabytes(uint32_t bytes_per_second) {
  char text[32];
  std::snprintf(text, sizeof text, "%g MB/s", bytes_per_second / 1e6);
  return text;
}

}  // namespace

// Known processors and buses are named; others fall back to their numbers. The clock is cut to
// whole MHz, so 66666 kHz reads 66 MHz.
std::string describe_machine(const pc::Profile& profile) {
  std::string text = pc::chipset_name(profile.chipset);
  if (const ProcessorProfile* processor = processor_of(profile.processor)) {
    text += ", " + std::string(processor->chip);
  } else {
    text += ", " + std::to_string(profile.processor.clock_khz / 1000) + " MHz processor";
  }
  if (const BusSpeedProfile* bus = bus_speed_of(profile.video_bus_bytes_per_second, profile.port_access_ns)) {
    text += ", " + std::string(bus->bus);
    if (bus->video_bus_bytes_per_second != 0) {
      text += ' ';
      text += megabytes(bus->video_bus_bytes_per_second);
    }
  } else if (profile.video_bus_bytes_per_second == 0) {
    text += ", free video bus";
  } else {
    text += ", video bus " + megabytes(profile.video_bus_bytes_per_second);
  }
  if (!profile.real_time) text += ", virtual time";
  return text;
}

StatusLine::StatusLine(std::FILE* out) : out_(out), machine_(describe_machine(pc::profile())) {
  // Set in the body because mark reads drawn_, which is declared after the marks and is not yet
  // initialised while they are.
  start_ = last_line_ = mark(Clock::now());
}

StatusLine::Mark StatusLine::mark(Clock::time_point host_now) const {
  return {pc::now_ns(), pc::counters().retraces, drawn_, host_now};
}

// Whether the visible picture (video memory and DAC, or the text screen) differs from the one at
// the last retrace: the program drew a frame in between.
bool StatusLine::picture_changed() {
  const pc::DisplayMode mode = pc::display_mode();
  std::size_t bytes = 0;
  const uint8_t* screen = nullptr;
  if (mode.graphics) {
    // One byte a pixel, so 640 x 480 takes 307200 bytes; the cap keeps the comparison and the copy
    // inside video memory.
    bytes = std::min<std::size_t>(static_cast<std::size_t>(mode.width) * mode.height, pc::video_memory_size());
    screen = pc::video_memory();
  } else {
    bytes = static_cast<std::size_t>(mode.width) * mode.height * 2;
    screen = pc::text_screen();
  }
  const std::size_t size = bytes + 768;
  // The size is tested first, so memcmp runs only on a stored picture of equal length. On the
  // first call the store is empty, and that picture counts as drawn.
  const bool changed = last_picture_.size() != size || std::memcmp(last_picture_.data(), screen, bytes) != 0 ||
                       std::memcmp(last_picture_.data() + bytes, pc::dac(), 768) != 0;
  if (changed) {
    last_picture_.resize(size);
    std::memcpy(last_picture_.data(), screen, bytes);
    std::memcpy(last_picture_.data() + bytes, pc::dac(), 768);
  }
  return changed;
}

void StatusLine::frame(Clock::time_point host_now) {
  if (picture_changed()) ++drawn_;
  // Measured from the last line, not from whole seconds: after a line at 1.01 s the next comes at
  // 2.01 s or later.
  if (pc::now_ns() - last_line_.emulated_ns < LINE_INTERVAL_NS) return;
  const Mark now = mark(host_now);
  std::fprintf(out_, "loupe: %s; longest frame hook %.1f ms\n", format(figures(last_line_, now), machine_).c_str(),
               std::chrono::duration<double, std::milli>(longest_hook_).count());
  last_line_ = now;
  // The hook now running reports its time after this reset, so it counts towards the next line.
  longest_hook_ = {};
}

void StatusLine::finish(Clock::time_point host_now) {
  const Mark end = mark(host_now);
  std::fprintf(out_, "loupe: whole run: %.3f s, %llu frames drawn, %s\n",
               static_cast<double>(end.emulated_ns - start_.emulated_ns) / 1e9,
               static_cast<unsigned long long>(end.drawn - start_.drawn), format(figures(start_, end), machine_).c_str());
  std::fflush(out_);
}

// A span of zero leaves its figures at 0 instead of dividing. With 30 frames in 1 emulated second
// and 0.5 host seconds: 30 frames/s, 0.61 ticks a frame, speed 2.
StatusLine::Figures StatusLine::figures(const Mark& from, const Mark& to) {
  Figures f;
  const double emulated = static_cast<double>(to.emulated_ns - from.emulated_ns) / 1e9;
  const double host = std::chrono::duration<double>(to.host - from.host).count();
  const auto drawn = static_cast<double>(to.drawn - from.drawn);
  if (emulated > 0) {
    f.frames_per_second = drawn / emulated;
    f.refresh_hertz = static_cast<double>(to.retraces - from.retraces) / emulated;
  }
  if (drawn > 0) f.ticks_per_frame = emulated * TIMER_HZ / drawn;
  if (host > 0) f.speed = emulated / host;
  return f;
}

std::string StatusLine::format(const Figures& f, const std::string& machine) {
  char text[160];
  std::snprintf(text, sizeof text, "%.1f frames/s drawn, %.2f ticks/frame, display %.1f Hz, %.2fx host time, ",
                f.frames_per_second, f.ticks_per_frame, f.refresh_hertz, f.speed);
  // The machine text is appended outside the fixed buffer, so its length cannot cut the line.
  return text + machine;
}

}  // namespace host
