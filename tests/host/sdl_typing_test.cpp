// A person at the window: loupe runs in a real window under X (xvfb-run), and xdotool types and
// clicks into it at a person's speeds through the X server, as a keyboard and a mouse would.
// Words typed into the playground's line editor are stored exactly as the same keys typed by a
// script; a lone 40 ms Escape opens the dialog on the slowest machine; quick clicks are seen.
//
// Skipped without an X display or without xdotool.

#ifdef LOUPE_HAVE_SDL
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/loupe_binary.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

// Korean words as their keys on the two-set layout (double letters, Shift, compound vowels and
// finals among them), then English words after Left Shift + Space.
const std::vector<std::string> KOREAN = {"gksrmf", "dkssudgktpdy", "Whrma", "dhkdlfk", "Rkaxld", "rhkdwndtlr",
                                         "qnfrhrl", "tjdnf", "dlfrdjqhsek", "akssk"};
const std::vector<std::string> ENGLISH = {"asdfghjkl", "hello", "Keyboard", "aabbcc"};

bool have_x_and_xdotool() {
  const char* display = std::getenv("DISPLAY");
  return display && *display && std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

bool xdotool(const std::string& arguments) {
  return std::system(("timeout 30 xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A shell word.
std::string shell_word(const std::string& text) { return "'" + text + "'"; }

// loupe in a window in its own folder: started, its window found and given the keyboard.
class PersonAtTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_x_and_xdotool()) GTEST_SKIP() << "needs an X display (xvfb-run) and xdotool";
  }

  // Starts loupe with the arguments (it writes its state dump into the scratch folder) and waits
  // for its window to show and take the keyboard.
  void start(const std::string& arguments) {
    dump_ = (scratch_.path() / "state.json").string();
    seconds_ = 0;
    // The shell says loupe's process id first, so that its own window is found (another test's
    // loupe may open one on the same display meanwhile).
    const std::string command = "cd " + shell_word(scratch_.path().string()) + " && { '" + loupe_binary::loupe +
                                "' --verbose --scale 1 --exit-at-end --dump-state " + shell_word(dump_) + " " +
                                arguments + " 2>&1 & echo pid $!; wait $!; }";
    std::promise<std::string> pid;
    std::future<std::string> pid_known = pid.get_future();
    run_ = std::async(std::launch::async, [this, command, pid = std::move(pid)]() mutable {
      // Its output, read as it comes: --verbose says a line each second of emulated time.
      loupe_binary::Result result;
      FILE* pipe = popen(command.c_str(), "r");
      char line[512];
      bool first = true;
      while (pipe && std::fgets(line, sizeof line, pipe)) {
        if (first) {
          first = false;
          pid.set_value(std::string(line).substr(4, std::strcspn(line + 4, "\n")));
          continue;
        }
        result.output += line;
        if (std::strstr(line, "frames/s drawn")) ++seconds_;
      }
      if (first) pid.set_value("");
      if (!pipe) return result;
      const int raw = pclose(pipe);
      result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      return result;
    });
    const std::string process = pid_known.get();
    ASSERT_FALSE(process.empty());
    pid_ = std::stoi(process);
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while ((window_ = search_window(process)).empty() && std::chrono::steady_clock::now() < give_up) sleep_ms(50);
    if (window_.empty()) {
      // What loupe said tells why (a window it could not open, a fault at its start).
      ::kill(pid_, SIGTERM);
      const bool ended = run_.wait_for(20s) == std::future_status::ready;
      FAIL() << "no window came; loupe said:\n" << (ended ? run_.get().output : "(it did not end)");
    }
    ASSERT_TRUE(xdotool("windowfocus --sync " + window_));
  }

  // Waits until the run has gone on for this many seconds of emulated time (a loaded host may
  // run it slower than its own clock).
  void reach_emulated(int seconds) {
    const auto give_up = std::chrono::steady_clock::now() + 60s;
    while (seconds_ < seconds && std::chrono::steady_clock::now() < give_up) sleep_ms(20);
    ASSERT_GE(seconds_, seconds) << "the run did not get there";
  }

  std::string search_window(const std::string& process) {
    FILE* pipe = popen(("timeout 5 xdotool search --all --onlyvisible --pid " + process + " --name '^Loupe' 2>/dev/null | head -1").c_str(), "r");
    char line[64] = {};
    if (pipe) {
      if (!std::fgets(line, sizeof line, pipe)) line[0] = 0;
      pclose(pipe);
    }
    std::string id(line);
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
  }

  // Waits for loupe to end; gives its exit status and state dump.
  nlohmann::json finish(int& status) {
    const auto outcome = run_.wait_for(120s);
    EXPECT_EQ(outcome, std::future_status::ready) << "loupe did not end";
    if (outcome != std::future_status::ready) return nlohmann::json::object();
    const loupe_binary::Result result = run_.get();
    status = result.status;
    std::ifstream file(dump_);
    if (!file) {
      ADD_FAILURE() << "no state dump; loupe said: " << result.output;
      return nlohmann::json::object();
    }
    const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
    return state.is_object() ? state : nlohmann::json::object();
  }

  // A run that a failed step left going is ended (SIGTERM powers the machine off).
  void TearDown() override {
    if (run_.valid() && run_.wait_for(0s) != std::future_status::ready && pid_ > 0) ::kill(pid_, SIGTERM);
  }

  // An xdotool command at loupe's window, given the keyboard again first.
  bool at_window(const std::string& arguments) { return xdotool("windowfocus --sync " + window_ + " " + arguments); }

  loupe_test::ScratchFolder scratch_;
  std::atomic<int> seconds_{0};
  pid_t pid_ = 0;
  std::string dump_;
  std::string window_;
  std::future<loupe_binary::Result> run_;
};

// The stored lines of the words typed by a script, in a headless run: what the window must store.
std::vector<std::string> lines_typed_by_a_script(const std::filesystem::path& folder) {
  std::string script = "wait 2\ntap f1\nwait 0.5\npress lshift\ntap space\nrelease lshift\n";
  for (const std::string& word : KOREAN) script += "type " + word + "\ntap enter\n";
  script += "press lshift\ntap space\nrelease lshift\n";
  for (const std::string& word : ENGLISH) script += "type " + word + "\ntap enter\n";
  script += "wait 0.5\ntap esc\nwait 0.5\ntap esc\n";
  const std::string dump = (folder / "reference.json").string();
  const loupe_binary::Result result =
      loupe_binary::run("--headless --playground --dump-state " + shell_word(dump) + " --script-text " + shell_word(script));
  EXPECT_EQ(result.status, 0) << result.output;
  std::ifstream file(dump);
  if (!file) return {};
  return nlohmann::json::parse(file).value("editor_lines", std::vector<std::string>{});
}

struct Speed {
  int delay_ms;  // from one key's press to the next one's: each key held half of it
  const char* what;
};

class TypingSpeed : public PersonAtTheWindow, public ::testing::WithParamInterface<Speed> {};

TEST_P(TypingSpeed, EveryWordTypedIntoTheLineEditorIsStoredExactly) {
  const std::vector<std::string> expected = lines_typed_by_a_script(scratch_.path());
  ASSERT_EQ(expected.size(), KOREAN.size() + ENGLISH.size() + 1);
  start("--playground --timeout 120");
  reach_emulated(2);  // the playground's menu is up
  const std::string delay = std::to_string(GetParam().delay_ms);
  ASSERT_TRUE(at_window("key --delay " + delay + " F1"));
  sleep_ms(500);
  ASSERT_TRUE(at_window("keydown --delay " + delay + " shift key --delay " + delay + " space keyup shift"));
  // Each word, then Enter at the same pace (xdotool types a newline as a key SDL does not know).
  const auto type_words = [&](const std::vector<std::string>& words) {
    for (const std::string& word : words) {
      // (type takes the rest of its command line as the text: Return is a command of its own)
      ASSERT_TRUE(at_window("type --delay " + delay + " " + shell_word(word)));
      ASSERT_TRUE(at_window("key --delay " + delay + " Return"));
    }
  };
  type_words(KOREAN);
  ASSERT_TRUE(at_window("keydown --delay " + delay + " shift key --delay " + delay + " space keyup shift"));
  type_words(ENGLISH);
  sleep_ms(500);
  ASSERT_TRUE(at_window("key --delay 300 Escape Escape"));  // the empty line abandoned, then the menu left
  int status = -1;
  const nlohmann::json state = finish(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(state.value("editor_lines", std::vector<std::string>{}), expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(KeysASecond, TypingSpeed,
                         ::testing::Values(Speed{150, "7 keys a second"}, Speed{100, "10 keys a second"},
                                           Speed{60, "16 keys a second"}),
                         [](const auto& speed) { return std::to_string(speed.param.delay_ms) + "msApart"; });

// The demonstration on the slowest machine: a lone Escape held 40 ms opens the dialog, a Y held
// 40 ms answers it, and the run ends as the program ends (not by the timeout).
TEST_F(PersonAtTheWindow, AFortyMillisecondEscapeOpensTheDialogOnA386AtEightBitIsa) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    start("--cpu 386 --speed isa8 --timeout 40");
    reach_emulated(6);  // the picture has faded in and the lens moves
    sleep_ms(150 * attempt);
    ASSERT_TRUE(at_window("keydown Escape sleep 0.04 keyup Escape"));
    reach_emulated(seconds_ + 2);  // the dialog is up
    ASSERT_TRUE(at_window("keydown y sleep 0.04 keyup y"));
    int status = -1;
    const nlohmann::json state = finish(status);
    EXPECT_EQ(status, 0) << "the dialog did not open or Y was not seen";
    EXPECT_EQ(state.value("exit_reason", ""), "ended");
  }
}

// A right click of 60 ms opens the dialog, a left click of 10 ms on Yes answers it.
TEST_F(PersonAtTheWindow, AQuickRightClickOpensTheDialogAndAQuickLeftClickOnYesEndsTheRun) {
  start("--timeout 40");
  reach_emulated(4);
  ASSERT_TRUE(xdotool("mousemove --window " + window_ + " 320 360 mousedown 3 sleep 0.06 mouseup 3"));
  reach_emulated(seconds_ + 2);  // the dialog is up
  // The dialog's Yes button: (240, 244), 68 x 36 screen pixels; the window is at scale 1.
  ASSERT_TRUE(xdotool("mousemove --window " + window_ + " 274 262 sleep 0.3 mousedown 1 sleep 0.01 mouseup 1"));
  int status = -1;
  const nlohmann::json state = finish(status);
  EXPECT_EQ(status, 0) << "the clicks were not seen";
  EXPECT_EQ(state.value("exit_reason", ""), "ended");
}

}  // namespace
#endif
