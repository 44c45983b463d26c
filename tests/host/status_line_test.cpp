// The --verbose status line's figures, the machine's description in it and in the window title,
// the speed profiles behind --speed, and the text modes' blink timing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/cli/bus_speeds.h"
#include "host/cli/processors.h"
#include "host/run/status_line.h"
#include "host/screen/text_blink.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace {

using Clock = host::StatusLine::Clock;

// Builds status-line figures from hand-made marks, checks their text, then runs a live machine and
// reads the printed lines back. A mark holds emulated nanoseconds, retraces, drawn frames and a
// host time; frames and refresh are divided by emulated time, and only the speed uses host time.
// The machine's description and the bus speeds are checked through profiles looked up by name. In
// the live run, each step advances the machine, calls frame() and then reports the hook's time,
// and finish() comes last.
TEST(StatusFigures, FramesTicksRefreshAndSpeedOverASpan) {
  const Clock::time_point t0{};
  // Two emulated seconds in one host second: 120 retraces, 50 of them after a frame was drawn.
  const host::StatusLine::Mark from{1'000'000'000, 60, 10, t0};
  const host::StatusLine::Mark to{3'000'000'000, 180, 60, t0 + std::chrono::seconds(1)};
  const host::StatusLine::Figures f = host::StatusLine::figures(from, to);
  EXPECT_DOUBLE_EQ(f.frames_per_second, 25.0);
  EXPECT_DOUBLE_EQ(f.refresh_hertz, 60.0);
  EXPECT_DOUBLE_EQ(f.speed, 2.0);
  EXPECT_NEAR(f.ticks_per_frame, 2 * 18.2065 / 50, 1e-4);
}

TEST(StatusFigures, AnEmptySpanGivesZerosNotNaNs) {
  // With one mark as both ends, emulated time, host time and the frame count all differ by zero,
  // so every figure would be 0/0 without a guard, and a NaN fails these comparisons.
  const host::StatusLine::Mark mark{5, 5, 5, Clock::time_point{}};
  const host::StatusLine::Figures f = host::StatusLine::figures(mark, mark);
  EXPECT_EQ(f.frames_per_second, 0);
  EXPECT_EQ(f.ticks_per_frame, 0);
  EXPECT_EQ(f.refresh_hertz, 0);
  EXPECT_EQ(f.speed, 0);
}

TEST(StatusFigures, TheLineNamesEveryFigureAndTheMachine) {
  host::StatusLine::Figures f;
  f.frames_per_second = 23.44;
  f.ticks_per_frame = 0.777;
  f.refresh_hertz = 60;
  f.speed = 1;
  EXPECT_EQ(host::StatusLine::format(f, "et4000, 16-bit ISA 3 MB/s"),
            "23.4 frames/s drawn, 0.78 ticks/frame, display 60.0 Hz, 1.00x host time, et4000, 16-bit ISA 3 MB/s");
}

TEST(DescribeMachine, ChipsetBusAndClock) {
  // The bus is named only when its figures match a known one: 5.5 MB/s is printed as a plain rate.
  // A rate of 0 reads as a free bus at either port time, and virtual time is mentioned only when
  // real_time is false.
  const struct {
    pc::Chipset chipset;
    const char* cpu;
    uint32_t bytes_per_second, port_ns;
    bool real_time;
    const char* text;
  } cases[] = {
      {pc::Chipset::et4000, "486", 3'000'000, 1000, true, "et4000, 486DX2-66, 16-bit ISA 3 MB/s"},
      {pc::Chipset::trident, "386", 1'000'000, 1000, true, "trident, 386DX-33, 8-bit ISA 1 MB/s"},
      {pc::Chipset::cirrus, "486", 16'000'000, 250, false, "cirrus, 486DX2-66, VESA local bus 16 MB/s, virtual time"},
      {pc::Chipset::et4000, "pentium", 30'000'000, 250, true, "et4000, Pentium 100, PCI 30 MB/s"},
      {pc::Chipset::vga, "host", 0, 250, true, "vga, host CPU, free video bus"},
      {pc::Chipset::et4000, "486", 5'500'000, 1000, true, "et4000, 486DX2-66, video bus 5.5 MB/s"},
      {pc::Chipset::et4000, "486", 0, 1000, true, "et4000, 486DX2-66, free video bus"},
  };
  for (const auto& c : cases) {
    pc::Profile profile;
    profile.chipset = c.chipset;
    profile.processor = host::processor_by_name(c.cpu)->figures;
    profile.video_bus_bytes_per_second = c.bytes_per_second;
    profile.port_access_ns = c.port_ns;
    profile.real_time = c.real_time;
    EXPECT_EQ(host::describe_machine(profile), c.text);
  }
}

TEST(BusSpeeds, ProfilesGrowFasterAndTheDefaultMachineIs16BitIsa) {
  const pc::Profile standard;
  const host::BusSpeedProfile* isa = host::bus_speed_by_name("isa");
  // Stops the test here, because the next lines dereference the pointer; an unknown name gives
  // null, as "eisa" shows below.
  ASSERT_NE(isa, nullptr);
  EXPECT_EQ(isa->video_bus_bytes_per_second, standard.video_bus_bytes_per_second);
  EXPECT_EQ(isa->port_access_ns, standard.port_access_ns);
  EXPECT_EQ(host::bus_speed_by_name("isa8")->video_bus_bytes_per_second, 1'000'000u);
  EXPECT_EQ(host::bus_speed_by_name("max")->video_bus_bytes_per_second, 0u);
  EXPECT_EQ(host::bus_speed_by_name("eisa"), nullptr);
  // Every profile charges port accesses, so polling the retrace bit moves emulated time.
  for (const host::BusSpeedProfile& p : host::bus_speed_profiles) EXPECT_GT(p.port_access_ns, 0u) << p.name;
  // Leaves the last entry out of the comparison. A rate of 0, as "max" has, means no limit and
  // would not count as growth.
  for (std::size_t i = 1; i + 1 < host::bus_speed_profiles.size(); ++i) {
    EXPECT_GT(host::bus_speed_profiles[i].video_bus_bytes_per_second,
              host::bus_speed_profiles[i - 1].video_bus_bytes_per_second);
  }
}

TEST(TextBlink, CursorEvery8FramesCharactersEvery16) {
  // 64 frames cover two full character periods and four cursor periods. At frame 8 the cursor goes
  // off while characters stay on; at 16 the cursor returns and the characters go off.
  for (uint64_t frame = 0; frame < 64; ++frame) {
    const host::TextBlink blink = host::text_blink_at_frame(frame);
    EXPECT_EQ(blink.cursor_on, frame % 16 < 8) << frame;
    EXPECT_EQ(blink.blinking_characters_on, frame % 32 < 16) << frame;
  }
}

class StatusLineRun : public loupe_test::MachineTest {};

// A line for each emulated second, however little host time passes (a virtual-time run), ending
// with the longest frame hook of that second, and one for the whole run.
TEST_F(StatusLineRun, CountsTheFramesInWhichThePictureChangedEachEmulatedSecond) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  host::StatusLine line(out);
  // The same host time goes to every frame() call, so only emulated time can bring the next line.
  const Clock::time_point start = Clock::now();
  uint8_t* text = pc::linear(0xB8000);
  // Three emulated seconds of 60 frames each; the text screen changes before every fourth.
  for (int frame = 0; frame < 180; ++frame) {
    // Rounded up so that 60 steps come to 1.00000002 s; with 16'666'666 they would fall just short
    // of a second.
    pc::advance_ns(16'666'667);
    // Each write differs from the one before it, so it counts as a new picture: 15 a second, 45 in
    // all, and 18.2065 / 15 gives 1.21 ticks per frame.
    if (frame % 4 == 0) text[0] = static_cast<uint8_t>('A' + frame / 4);
    line.frame(start);
    // Frame 70 falls in the second emulated second (frames 60 to 119), so only that line may show
    // the long hook.
    line.frame_hook_took(frame == 70 ? std::chrono::microseconds(9250) : std::chrono::microseconds(1000));
  }
  // 3 s emulated over 0.3 s of host time gives the 10.00x expected below.
  line.finish(start + std::chrono::milliseconds(300));
  std::rewind(out);
  std::vector<std::string> lines;
  char buffer[256] = {};
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) lines.emplace_back(buffer);
  std::fclose(out);
  ASSERT_EQ(lines.size(), 4u);
  for (int second = 0; second < 3; ++second) {
    // A search from position 0 only is a prefix test. The 70 Hz is the text mode's own refresh,
    // not the 60 calls a second made here.
    EXPECT_EQ(lines[second].rfind("loupe: 15.0 frames/s drawn, 1.21 ticks/frame, display 70.0 Hz", 0), 0u)
        << lines[second];
    // fgets keeps the newline, so the ending includes it; 9250 microseconds is expected as 9.2,
    // not 9.3.
    const std::string longest = second == 1 ? "; longest frame hook 9.2 ms\n" : "; longest frame hook 1.0 ms\n";
    EXPECT_TRUE(lines[second].ends_with(longest)) << lines[second];
  }
  EXPECT_EQ(lines[3].rfind("loupe: whole run: 3.000 s, 45 frames drawn, 15.0 frames/s drawn, 1.21 ticks/frame, "
                           "display 70.0 Hz, 10.00x host time, et4000, 486DX2-66, 16-bit ISA 3 MB/s, virtual time",
                           0),
            0u)
      << lines[3];
}

}  // namespace
