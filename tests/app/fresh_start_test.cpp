// After a run, power-on and the libraries' resets leave the machine and the system as a fresh
// start leaves them: the whole machine record compares equal to a freshly powered-on one, the
// system's observed records too, and the same run afterwards shows the same frames, to the pixel
// and the tick.
#include "app/observation.h"
#include "platform/machine_state.h"
#include "tests/app/demo_fixture.h"
#include "text/font_registry.h"

namespace demo_test {
namespace {

// The machine record, with the one value that differs between two power-ons by its nature set
// aside: the host clock's reading that real time is paced from.
pc::dev::MachineState machine_now() {
  pc::dev::MachineState state = pc::dev::machine;
  state.clock.wall_origin_ns = 0;
  return state;
}

struct RunRecord {
  int status = -1;
  std::vector<Snapshot> frames;
  std::string stdout_text;
  pc::Counters counters;
  uint64_t end_ns = 0;
};

// The demonstration with the pointer moved and a button pressed, the exit dialog refused once and
// then accepted.
RunRecord scripted_run() {
  WorkingDirectory in(LOUPE_DATA_DIR);
  Timeline timeline;
  std::vector<Snapshot> frames(5);
  timeline.snapshot(1.5, frames[0]);
  timeline.place(1.8, 320, 200);
  timeline.tap(2.0, KEY_ESCAPE);
  timeline.snapshot(2.8, frames[1]);
  timeline.tap(3.0, KEY_N);
  timeline.buttons(3.5, 0x01);
  timeline.buttons(3.6, 0);
  timeline.snapshot(4.0, frames[2]);
  timeline.tap(4.2, KEY_ESCAPE);
  timeline.snapshot(5.0, frames[3]);
  timeline.tap(5.2, KEY_Y);
  timeline.snapshot(6.5, frames[4]);
  timeline.start();
  RunRecord run;
  run.status = app_main();
  pc::set_frame_hook(nullptr);
  run.frames = frames;
  run.stdout_text = pc::stdout_text();
  run.counters = pc::counters();
  run.end_ns = pc::now_ns();
  return run;
}

// A run on another card with less video memory, then a font registry opened again, input still
// queued in the devices and an allocation failure armed: state left everywhere.
void leave_a_mess() {
  pc::Profile other;
  other.chipset = pc::Chipset::cirrus;
  other.vbe = false;
  other.vram_kb = 1024;
  switch_on(other);
  {
    WorkingDirectory in(LOUPE_DATA_DIR);
    Timeline timeline;
    timeline.place(0.5, 100, 100);
    timeline.tap(2.0, KEY_ESCAPE);
    timeline.tap(2.6, KEY_Y);
    timeline.start();
    app_main();
    pc::set_frame_hook(nullptr);
  }
  init_font_registry();
  pc::keyboard_byte(KEY_ESCAPE);
  pc::mouse_motion(5, 5);
  pc::fail_allocation(3);
}

TEST(FreshStart, ARunAndTheResetsLeaveEverythingAsPowerOnDoes) {
  switch_on();
  const pc::dev::MachineState fresh_machine = machine_now();
  const SystemObservation fresh_system = observe_system();
  const RunRecord first = scripted_run();
  ASSERT_EQ(first.status, 0);
  ASSERT_TRUE(std::all_of(first.frames.begin(), first.frames.end(), [](const Snapshot& s) { return s.taken; }));

  leave_a_mess();
  ASSERT_FALSE(machine_now() == fresh_machine) << "the mess is in the machine";

  switch_on();
  EXPECT_TRUE(machine_now() == fresh_machine) << "the machine record after power-on";
  EXPECT_TRUE(observe_system() == fresh_system) << "the system's records after the resets";

  const RunRecord second = scripted_run();
  EXPECT_EQ(second.status, first.status);
  ASSERT_EQ(second.frames.size(), first.frames.size());
  for (std::size_t i = 0; i < first.frames.size(); ++i) {
    EXPECT_EQ(second.frames[i].at_ns, first.frames[i].at_ns) << "frame " << i;
    EXPECT_TRUE(second.frames[i].screen == first.frames[i].screen) << "frame " << i;
    EXPECT_TRUE(second.frames[i].dac == first.frames[i].dac) << "frame " << i;
    EXPECT_EQ(second.frames[i].pointer_visible, first.frames[i].pointer_visible) << "frame " << i;
  }
  EXPECT_EQ(second.stdout_text, first.stdout_text);
  EXPECT_TRUE(second.counters == first.counters);
  EXPECT_EQ(second.end_ns, first.end_ns);
  pc::set_frame_hook(nullptr);
}

}  // namespace
}  // namespace demo_test
