// The pace of the demonstration on the machines of the era: each frame costs what the lens, the
// view and the rest cost on the profile's processor and video bus, and the speed table turns the
// frame's ticks into the lens's speed, so that the lens crosses the picture in a few seconds on
// every machine instead of racing where the card is fast.
#include "host/cli/bus_speeds.h"
#include "host/cli/processors.h"
#include "tests/app/demo_fixture.h"

#include <map>
#include <string_view>
#include <utility>

namespace demo_test {
namespace {

struct Pace {
  double crossing_seconds = 0;  // from one side of the picture to the other, on average
  double frame_seconds = 0;     // per frame of the loop, on average
  int32_t usual_speed = 0;      // the speed of most frames
  int frames = 0;               // frames drawn from the first bounce to the end of the run
  std::vector<uint64_t> bounces;  // moments the lens reached the left or right edge
};

// Runs the demonstration for 16 s of emulated time on the machine, watching the lens at every
// retrace from the first bounce on.
Pace pace_on(std::string_view cpu, std::string_view bus) {
  pc::Profile profile;
  profile.processor = host::processor_by_name(cpu)->figures;
  profile.video_bus_bytes_per_second = host::bus_speed_by_name(bus)->video_bus_bytes_per_second;
  profile.port_access_ns = host::bus_speed_by_name(bus)->port_access_ns;
  switch_on(profile);
  WorkingDirectory in(LOUPE_DATA_DIR);
  Timeline timeline;
  Pace pace;
  std::vector<uint64_t>& bounces = pace.bounces;
  std::map<int32_t, int> speeds;
  int32_t last_x = -1;
  int frames = 0;
  uint64_t first_frame = 0, last_frame = 0;
  timeline.watch([&] {
    const LensMotion m = lens_motion;
    if (m.x == last_x) return;
    if (m.x == 0 || m.x == LENS_X_LIMIT) bounces.push_back(pc::now_ns());
    if (!bounces.empty()) {
      ++speeds[m.speed];
      if (frames++ == 0) first_frame = pc::now_ns();
      last_frame = pc::now_ns();
    }
    last_x = m.x;
  });
  timeline.tap(16.0, KEY_ESCAPE, 1.0);  // held as long as the slowest machine's frame
  timeline.tap(17.5, KEY_Y, 1.0);
  timeline.start();
  EXPECT_EQ(app_main(), 0);
  pc::set_frame_hook(nullptr);

  if (bounces.size() >= 2) {
    pace.crossing_seconds = static_cast<double>(bounces.back() - bounces.front()) / 1e9 / static_cast<double>(bounces.size() - 1);
  }
  pace.frames = frames;
  if (frames > 1) pace.frame_seconds = static_cast<double>(last_frame - first_frame) / 1e9 / (frames - 1);
  int most = 0;
  for (const auto& [speed, count] : speeds) {
    if (count > most) most = count, pace.usual_speed = speed;
  }
  return pace;
}

TEST(DemoPace, OnThe486TheLensCrossesThePictureInTwoToFourSecondsAtEveryBus) {
  const Pace isa = pace_on("486", "isa");
  EXPECT_GE(isa.crossing_seconds, 2.0);
  EXPECT_LE(isa.crossing_seconds, 4.0);
  EXPECT_EQ(isa.usual_speed, 20);
  // The faster bus makes the frames faster (more of them in the same run), and the speed table
  // slows the lens to match: the processor's work keeps it from racing.
  const Pace pci = pace_on("486", "pci");
  EXPECT_GT(pci.frames, isa.frames * 3 / 2);
  EXPECT_GE(pci.crossing_seconds, 2.0);
  EXPECT_LE(pci.crossing_seconds, 4.0);
  EXPECT_EQ(pci.usual_speed, 10);
}

TEST(DemoPace, TheSlowestAndFastestMachinesKeepTheLensWithinAFewSeconds) {
  for (const auto& [cpu, bus] : {std::pair{"386", "isa"}, std::pair{"pentium", "pci"}}) {
    const Pace pace = pace_on(cpu, bus);
    EXPECT_GE(pace.crossing_seconds, 1.0) << cpu << " " << bus;
    EXPECT_LE(pace.crossing_seconds, 5.0) << cpu << " " << bus;
  }
}

TEST(DemoPace, TheSameMachineGivesTheSameFramesEveryRun) {
  const Pace first = pace_on("486", "pci");
  const Pace again = pace_on("486", "pci");
  ASSERT_GE(first.bounces.size(), 4u);
  EXPECT_EQ(first.bounces, again.bounces);
}

TEST(DemoPace, WithoutTheProcessorsCostThePciLensRaces) {
  // What the machine did before its processor cost anything: a frame of little but bus time.
  // Racing: the lens reaches the edges more often in the same run.
  const Pace free = pace_on("host", "pci");
  EXPECT_GT(free.bounces.size(), pace_on("486", "pci").bounces.size() * 3 / 2);
}

}  // namespace
}  // namespace demo_test
