// The tap time against the machines of --cpu and --speed: it covers the demonstration's longest
// frame on every one of them, so a quick Escape held for it, at whatever moment of a frame it
// comes, opens the dialog on the slowest machine too.
#include <gtest/gtest.h>

#include <string>

#include "host/cli/bus_speeds.h"
#include "host/cli/processors.h"
#include "host/frontend/held_keys.h"
#include "tests/app/demo_fixture.h"

namespace demo_test {
namespace {

constexpr uint64_t RETRACE_NS = 16'700'000;  // input reaches the machine at retraces

pc::Profile machine(std::string_view cpu, std::string_view bus) {
  pc::Profile profile;
  profile.processor = host::processor_by_name(cpu)->figures;
  profile.video_bus_bytes_per_second = host::bus_speed_by_name(bus)->video_bus_bytes_per_second;
  profile.port_access_ns = host::bus_speed_by_name(bus)->port_access_ns;
  return profile;
}

// The longest time between two frames of the lens (seen at the retraces), over 6 s of the loop.
uint64_t longest_frame_ns(std::string_view cpu, std::string_view bus) {
  switch_on(machine(cpu, bus));
  WorkingDirectory in(LOUPE_DATA_DIR);
  Timeline timeline;
  LensMotion last{};
  uint64_t last_at = 0, longest = 0;
  int frames = 0;
  timeline.watch([&] {
    const LensMotion m = lens_motion;
    if (m.x == last.x && m.y == last.y) return;
    const uint64_t now = pc::now_ns();
    if (frames++ > 1) longest = std::max(longest, now - last_at);  // from the second frame on
    last = m;
    last_at = now;
  });
  timeline.tap(8.0, KEY_ESCAPE, 1.5);
  timeline.tap(10.0, KEY_Y, 1.5);
  timeline.start();
  EXPECT_EQ(app_main(), 0);
  pc::set_frame_hook(nullptr);
  EXPECT_GT(frames, 5) << cpu << " " << bus;
  return longest;
}

TEST(TapTime, CoversTheLongestFrameOfEveryMachine) {
  uint64_t slowest = 0;
  for (const host::ProcessorProfile& cpu : host::processor_profiles) {
    const uint64_t frame = longest_frame_ns(cpu.name, "isa8");
    EXPECT_LE(frame + RETRACE_NS, host::TAP_TIME_NS) << cpu.name << " at isa8";
    slowest = std::max(slowest, frame);
  }
  for (const host::BusSpeedProfile& bus : host::bus_speed_profiles) {
    EXPECT_LE(longest_frame_ns("386", bus.name), slowest) << "386 at " << bus.name << " is slower than at isa8";
  }
  // Not far more than it needs: a quick press held much longer only makes the program wait.
  EXPECT_GE(slowest + 4 * RETRACE_NS, host::TAP_TIME_NS);
}

// Escape pressed at moments spread over a frame, each time let go 40 ms later by the host and
// held back as the frontends hold it: the dialog opens every time.
TEST(TapTime, AFortyMillisecondEscapeOpensTheDialogOnA386AtEightBitIsa) {
  for (int phase = 0; phase < 8; ++phase) {
    switch_on(machine("386", "isa8"));
    WorkingDirectory in(LOUPE_DATA_DIR);
    Timeline timeline;
    host::HeldKeys keys;
    bool dialog = false;
    const auto key = [&keys](uint8_t code, bool down) {
      keys.press(code, down, [code, down] { pc::keyboard_byte(down ? code : static_cast<uint8_t>(code | 0x80)); },
                 pc::now_ns(), pc::counters().clock_reads);
    };
    const double at = 6.0 + phase * 0.08;
    timeline.at(at, [&] { key(KEY_ESCAPE, true); });
    timeline.at(at + 0.04, [&] { key(KEY_ESCAPE, false); });
    timeline.at(at + 2.0, [&] {
      dialog = dac_is(sky_palette);
      key(KEY_Y, true);
    });
    timeline.at(at + 2.04, [&] { key(KEY_Y, false); });
    // A run in which the dialog never came ends with a long Escape and Y.
    timeline.at(at + 4.0, [&] { key(KEY_ESCAPE, true); });
    timeline.at(at + 5.5, [&] { key(KEY_ESCAPE, false); });
    timeline.at(at + 6.0, [&] { key(KEY_Y, true); });
    timeline.at(at + 6.04, [&] { key(KEY_Y, false); });
    timeline.watch([&] { keys.due(pc::now_ns(), pc::counters().clock_reads); });
    timeline.start();
    EXPECT_EQ(app_main(), 0);
    pc::set_frame_hook(nullptr);
    EXPECT_TRUE(dialog) << "Escape at " << at << " s";
  }
}

}  // namespace
}  // namespace demo_test
