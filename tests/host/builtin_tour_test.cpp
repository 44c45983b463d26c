// The built-in tour of a headless run, and the demonstration through the host: a whole run that
// ends by itself, and a run that stops because the picture is missing, with what each leaves in
// the state dump and on standard error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/main.h"
#include "host/run/builtin_tour.h"
#include "host/run/run.h"
#include "host/script/script.h"
#include "platform/machine.h"
#include "tests/support/machine_fixture.h"

namespace {

// With exceptions off, a missing or malformed file gives a discarded value instead of a throw. It
// is not an object, so the tests assert is_object() before they index the result.
nlohmann::json read_json(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// The working directory for the lifetime of the object.
class WorkingDirectory {
 public:
  // The initializer saves the old directory before the body changes it. If the change throws, the
  // destructor does not run and the process stays where it was.
  explicit WorkingDirectory(const std::filesystem::path& directory) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

TEST(BuiltinTour, EscapeThenYAfterAboutEightSecondsOfTheLens) {
  const host::Script tour = host::builtin_tour();
  std::vector<std::pair<uint64_t, uint8_t>> keys;
  for (const host::ScriptEvent& event : tour.events) {
    ASSERT_EQ(event.action, host::ScriptAction::key_byte) << "keys only: nothing the user did not ask for";
    keys.emplace_back(event.at_ns, event.value);
  }
  // This has to be an ASSERT, since the checks below index up to keys[3].
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].second, 0x01) << "Escape";
  // A release is the press code with the top bit set: 0x01 | 0x80 = 0x81 for Escape, and 0x15 |
  // 0x80 = 0x95 for Y.
  EXPECT_EQ(keys[1].second, 0x81);
  EXPECT_EQ(keys[2].second, 0x15) << "Y";
  EXPECT_EQ(keys[3].second, 0x95);
  // The fade-in takes about a second, so Escape at 9 s leaves about eight seconds of the lens.
  EXPECT_GE(keys[0].first, 8'500'000'000u);
  EXPECT_LE(keys[0].first, 9'500'000'000u);
  EXPECT_GE(keys[2].first - keys[1].first, 1'000'000'000u) << "a pause on the dialog";
}

class DemoThroughHost : public ::testing::Test {
 protected:
  void SetUp() override {
    loupe_test::fresh_machine();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep tests that run at the same time from sharing a dump.
    dump_ = std::filesystem::temp_directory_path() /
            ("loupe_tour_" + std::to_string(::getpid()) + "_" + test->name() + ".json");
    options_.headless = true;
    options_.dump_state = dump_.string();
  }
  // Removing a file that does not exist is no error, so this also holds when a run wrote no dump.
  void TearDown() override { std::filesystem::remove(dump_); }

  std::filesystem::path dump_;
  host::Options options_;
};

TEST_F(DemoThroughHost, TourShowsTheWholeDemonstrationAndEnds) {
  WorkingDirectory in(LOUPE_DATA_DIR);
  // -1 matches no expected status, so a value left unset fails the check.
  int status = -1;
  {
    // The inner block destroys the Run before the dump is read, so the checks see what remains
    // after its teardown.
    host::Run run(options_, nullptr, host::builtin_tour());
    status = run.execute([] { return app_main(); });
  }
  EXPECT_EQ(status, 0);
  const nlohmann::json state = read_json(options_.dump_state);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["exit_reason"], "ended");
  EXPECT_EQ(state["exit_status"], 0);
  EXPECT_EQ(state["mode"], 3);
  EXPECT_EQ(state["service_flags"], 0);
  EXPECT_EQ(state["dac_is_start_palette"], true);
  EXPECT_EQ(state["vectors_restored"], true);
  EXPECT_TRUE(state["dos_blocks"].empty());
  EXPECT_EQ(state["live_allocations"], 0);
  const std::string out = state["stdout"];
  // rfind with position 0 can match only at the start, which makes this a "starts with" test.
  EXPECT_EQ(out.rfind("\u25A0 ", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
  EXPECT_GT(state["emulated_seconds"].get<double>(), 8.0) << "the lens runs for the tour's first 8 s";
}

TEST_F(DemoThroughHost, MissingPictureStopsWithStatus1AndTheReasonOnStandardError) {
  // The folder lies beside the dump, not around it, so remove_all below leaves the dump to be
  // read.
  const std::filesystem::path empty = dump_.string() + ".folder";
  std::filesystem::create_directories(empty);
  WorkingDirectory in(empty);
  int status = -1;
  ::testing::internal::CaptureStderr();
  {
    // No script is passed, so no tour keys end this run: it has to stop on the missing picture.
    host::Run run(options_, nullptr, std::nullopt);
    status = run.execute([] { return app_main(); });
  }
  const std::string errors = ::testing::internal::GetCapturedStderr();
  std::filesystem::remove_all(empty);
  EXPECT_EQ(status, 1);
  EXPECT_NE(errors.find("tafi3.pcx: cannot open the picture file"), std::string::npos) << errors;
  const nlohmann::json state = read_json(options_.dump_state);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["exit_status"], 1);
  // An early stop must leave the machine as the full tour does: these five values are the same in
  // both tests.
  EXPECT_EQ(state["mode"], 3);
  EXPECT_EQ(state["service_flags"], 0);
  EXPECT_EQ(state["dac_is_start_palette"], true);
  EXPECT_EQ(state["vectors_restored"], true);
  EXPECT_TRUE(state["dos_blocks"].empty());
  EXPECT_EQ(state["live_allocations"], 0);
  EXPECT_EQ(state["stdout"], "");
}

}  // namespace
