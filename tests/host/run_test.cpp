// Whole runs through the host: the program's end, the timeout and a script's quit, with the
// screenshot and the state dump they leave, and scripted keys reaching the program's handler.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/capture/png_writer.h"
#include "host/run/run.h"
#include "host/run/state_dump.h"
#include "host/script/script.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "tests/support/machine_fixture.h"

namespace {

nlohmann::json read_json(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

void set_mode(uint16_t mode) {
  pc::Registers regs;
  regs.set_ax(mode);
  pc::int86(0x10, regs);
}

void idle_for(double seconds) {
  const uint64_t end = pc::now_ns() + static_cast<uint64_t>(seconds * 1e9);
  while (pc::now_ns() < end) pc::idle();
}

class HostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    loupe_test::fresh_machine();
    dir_ = ::testing::TempDir() + "loupe_run_test_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    options_.headless = true;
    options_.dump_state = dir_ + ".json";
    std::remove(options_.dump_state.c_str());
  }
  void TearDown() override { std::remove(options_.dump_state.c_str()); }

  std::optional<host::Script> script(const std::string& text) {
    host::Script compiled;
    host::ScriptError error;
    EXPECT_TRUE(host::parse_script(text, compiled, error)) << error.message;
    return compiled;
  }

  std::string dir_;
  host::Options options_;
};

TEST_F(HostRun, ProgramEndSavesScreenshotAndState) {
  options_.screenshot = dir_ + ".png";
  host::Run run(options_, nullptr, std::nullopt);
  const int status = run.execute([] {
    set_mode(0x13);
    pc::window_poke(0, 9);
    pc::window_poke(321, 200);
    pc::write_stdout("\xFE done\n");
    return 1;
  });
  EXPECT_EQ(status, 1);

  host::ScreenImage shot;
  std::string error;
  ASSERT_TRUE(host::read_indexed_png(options_.screenshot, shot, error)) << error;
  EXPECT_EQ(shot.width, 320);
  EXPECT_EQ(shot.height, 200);
  EXPECT_EQ(shot.pixels[0], 9);
  EXPECT_EQ(shot.pixels[321], 200);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(shot.palette[i], host::dac_to_8bit(pc::dac()[i])) << i;
  std::remove(options_.screenshot.c_str());

  const nlohmann::json state = read_json(options_.dump_state);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["exit_reason"], "ended");
  EXPECT_EQ(state["exit_status"], 1);
  EXPECT_EQ(state["mode"], 0x13);
  EXPECT_EQ(state["display"]["width"], 320);
  EXPECT_EQ(state["stdout"], "\u25A0 done\n");
  EXPECT_EQ(state["service_flags"], 0);
  EXPECT_EQ(state["vectors_restored"], true);
  EXPECT_TRUE(state["dos_blocks"].is_array());
  EXPECT_EQ(state["text_screen"].size(), 25u);
  EXPECT_EQ(state["adapter"], "none");
  EXPECT_EQ(state["dac_hash"], host::fnv1a_hex(pc::dac(), 768));
  for (const char* key : {"graphics_state", "mouse_state", "dac_is_start_palette", "emulated_seconds", "screen_hash"}) {
    EXPECT_TRUE(state.contains(key)) << key;
  }
}

TEST_F(HostRun, ScriptedKeysReachTheProgramsHandlerInOrder) {
  static std::vector<uint8_t> seen;
  static std::vector<uint64_t> when;
  seen.clear();
  when.clear();
  host::Run run(options_, nullptr, script("wait 0.5\ntap esc\npress up\nrelease up\n"));
  run.execute([] {
    static const pc::InterruptRoutine handler = [] {
      seen.push_back(pc::inportb(0x60));
      when.push_back(pc::now_ns());
      pc::outportb(0x20, 0x20);
    };
    const pc::FarPointer original = pc::get_protected_vector(0x09);
    pc::set_protected_vector(0x09, {pc::code_offset(handler), pc::code_selector()});
    while (seen.size() < 6 && pc::now_ns() < 5'000'000'000ull) pc::idle();
    pc::set_protected_vector(0x09, original);
    return 0;
  });
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x01, 0x81, 0xE0, 0x48, 0xE0, 0xC8}));
  ASSERT_EQ(when.size(), 6u);
  // The press comes at the first retrace after 0.5 s, the release a tap's hold of emulated time
  // later (to within a frame).
  EXPECT_GE(when[0], 500'000'000u);
  EXPECT_LT(when[0], 520'000'000u);
  EXPECT_GE(when[1] - when[0], host::TAP_HOLD_NS - 15'000'000u);
  EXPECT_LE(when[1] - when[0], host::TAP_HOLD_NS + 15'000'000u);
  EXPECT_EQ(read_json(options_.dump_state)["vectors_restored"], true);
}

TEST_F(HostRun, ScriptedKeysArriveAtTheirOwnMomentsBetweenRetraces) {
  static std::vector<uint64_t> when;
  when.clear();
  host::Run run(options_, nullptr, script("wait 0.5003\npress a\nwait 0.005\nrelease a\n"));
  run.execute([] {
    static const pc::InterruptRoutine handler = [] {
      pc::inportb(0x60);
      when.push_back(pc::now_ns());
      pc::outportb(0x20, 0x20);
    };
    const pc::FarPointer original = pc::get_protected_vector(0x09);
    pc::set_protected_vector(0x09, {pc::code_offset(handler), pc::code_selector()});
    while (when.size() < 2 && pc::now_ns() < 2'000'000'000ull) pc::idle();
    pc::set_protected_vector(0x09, original);
    return 0;
  });
  ASSERT_EQ(when.size(), 2u);
  // To within the port accesses of the handler, not to the next retrace 14 ms away.
  EXPECT_NEAR(static_cast<double>(when[0]), 500'300'000.0, 10'000.0);
  EXPECT_NEAR(static_cast<double>(when[1]), 505'300'000.0, 10'000.0);
}

// A moment the run never reaches is an output that could not be written: status 4.
TEST_F(HostRun, TimedScreenshotsAreTakenAtTheirMomentAndALateOneFails) {
  options_.screenshots_at = {{0.1, dir_ + "_text.png"}, {0.4, dir_ + "_graphics.png"}, {9, dir_ + "_never.png"}};
  host::Run run(options_, nullptr, std::nullopt);
  const int status = run.execute([] {
    idle_for(0.2);
    set_mode(0x13);
    idle_for(0.3);
    return 0;
  });
  host::ScreenImage text, graphics;
  std::string error;
  ASSERT_TRUE(host::read_indexed_png(dir_ + "_text.png", text, error)) << error;
  ASSERT_TRUE(host::read_indexed_png(dir_ + "_graphics.png", graphics, error)) << error;
  EXPECT_EQ(text.width, 720);
  EXPECT_EQ(graphics.width, 320);
  EXPECT_FALSE(std::ifstream(dir_ + "_never.png").good());
  EXPECT_EQ(status, host::EXIT_OUTPUT_FAILED);
  std::remove((dir_ + "_text.png").c_str());
  std::remove((dir_ + "_graphics.png").c_str());
}

TEST_F(HostRun, ARecordingThatWouldStartAfterTheRunsEndFailsAndLeavesNoFile) {
  options_.record = dir_ + ".gif";
  options_.record_from = 9;
  host::Run run(options_, nullptr, std::nullopt);
  const int status = run.execute([] {
    idle_for(0.5);
    return 0;
  });
  EXPECT_EQ(status, host::EXIT_OUTPUT_FAILED);
  EXPECT_FALSE(std::ifstream(options_.record).good());
}

// A frontend that only counts what the run asks of it.
class CountingFrontend final : public host::Frontend {
 public:
  void start() override {}
  host::FrameResult frame() override { return host::FrameResult::carry_on; }
  void hold_last_screen() override { ++holds; }
  void stop() override { ++stops; }
  bool output_failed() const override { return failed; }
  int holds = 0, stops = 0;
  bool failed = false;  // as when a screenshot key's file could not be written
};

TEST_F(HostRun, AWindowHoldsTheLastScreenOnlyWhenTheProgramEndedByItself) {
  for (const bool exit_at_end : {false, true}) {
    options_.exit_at_end = exit_at_end;
    CountingFrontend frontend;
    host::Run run(options_, &frontend, std::nullopt);
    EXPECT_EQ(run.execute([] { return 0; }), 0);
    EXPECT_EQ(frontend.holds, exit_at_end ? 0 : 1);
    EXPECT_EQ(frontend.stops, 1);
  }
}

TEST_F(HostRun, AScreenshotTheFrontendCouldNotWriteTurnsTheStatusTo4) {
  options_.exit_at_end = true;
  CountingFrontend frontend;
  frontend.failed = true;
  host::Run run(options_, &frontend, std::nullopt);
  EXPECT_EQ(run.execute([] { return 0; }), 4);
}

TEST_F(HostRun, AnOutputThatFailsTurnsTheStatusTo4ButAStoppedStartKeeps1) {
  options_.screenshot = "/dev/full";
  for (const auto& [program_status, expected] : {std::pair{0, 4}, std::pair{1, 1}}) {
    host::Run run(options_, nullptr, std::nullopt);
    EXPECT_EQ(run.execute([status = program_status] { return status; }), expected);
    EXPECT_EQ(read_json(options_.dump_state)["exit_status"], expected);
  }
}

// A run cut off inside the program (a timeout, a script's quit) unwinds back to execute(), which
// returns its status: the process is not ended under the caller.
// The program's memory goes back with a run that was cut off, as a DOS program's goes at its end:
// the frees it would have made never come.
TEST_F(HostRun, TimeoutStopsTheRunWithStatus3AndStillDumps) {
  options_.timeout_seconds = 0.25;
  host::Run run(options_, nullptr, std::nullopt);
  ::testing::internal::CaptureStderr();
  const std::size_t held_before = pc::live_allocations();
  const int status = run.execute([] {
    EXPECT_NE(pc::mem_alloc(100'000), nullptr);
    while (true) pc::idle();
    return 0;
  });
  EXPECT_EQ(pc::live_allocations(), held_before);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("had not ended"), std::string::npos);
  EXPECT_EQ(status, 3);
  const nlohmann::json state = read_json(options_.dump_state);
  EXPECT_EQ(state["exit_reason"], "timeout");
  EXPECT_EQ(state["exit_status"], 3);
  // Emulated time: the run stops at the first frame at or after the timeout, the 18th frame of the
  // 70 Hz text mode (14285714 ns each).
  EXPECT_EQ(state["emulated_ns"], 18u * 14'285'714u);
}

TEST_F(HostRun, ScriptQuitEndsTheRunWithStatus0) {
  host::Run run(options_, nullptr, script("wait 0.1\nquit\n"));
  EXPECT_EQ(run.execute([] {
    while (true) pc::idle();
    return 1;
  }),
            0);
  EXPECT_EQ(read_json(options_.dump_state)["exit_reason"], "quit");
}

TEST(StateDump, SectionsAddTheirKeysAndHashesAreStable) {
  loupe_test::fresh_machine();
  host::add_state_section([](nlohmann::json& state) { state["test_section"] = 7; });
  EXPECT_EQ(host::describe_state({})["test_section"], 7);
  EXPECT_EQ(host::fnv1a_hex(nullptr, 0), "cbf29ce484222325");
  const uint8_t a = 'a';
  EXPECT_EQ(host::fnv1a_hex(&a, 1), "af63dc4c8601ec8c");
}

}  // namespace
