// Runs cut off the ways a user's machine cuts them off: every signal a terminal, a login or a
// script may send, a standard output closed or read by nobody, `kill -9` during recordings, and
// in a window, a display that dies (its X server stopped) or a window destroyed by another
// program. Whatever happens, the outputs are complete or absent and nothing hidden is left
// beside them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/capture/png_writer.h"
#include "tests/host/answerless_display.h"
#include "tests/host/gif_decode.h"
#include "tests/host/loupe_binary.h"
#include "tests/host/video_decode.h"
#include "tests/support/scratch_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using loupe_binary::loupe;

// The demonstration to its end: the dialog, then yes.
const std::string TO_THE_END = "wait 3\ntap esc\nwait 1\ntap y";

enum class StandardOutput { to_null, closed, unread_pipe, to_file };

class CutOff : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(loupe)) GTEST_SKIP() << "loupe is not built";
  }

  std::string file(const std::string& name) const { return scratch_.file(name); }
  std::vector<std::string> names() const { return scratch_.names(); }
  std::string log() const { return contents(file("log.txt")); }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Starts loupe headless with these arguments, standard error to log.txt (in a window on
  // `display` when one is given).
  pid_t spawn(std::vector<std::string> arguments, StandardOutput out = StandardOutput::to_null,
              const std::string& display = "") {
    std::vector<std::string> words = {loupe};
    if (display.empty()) words.push_back("--headless");
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log_path = file("log.txt");
    posix_spawn_file_actions_addopen(&actions, 2, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int channel[2] = {-1, -1};
    if (out == StandardOutput::to_null) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string stdout_path = file("stdout.txt");
    if (out == StandardOutput::to_file) {
      posix_spawn_file_actions_addopen(&actions, 1, stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    if (out == StandardOutput::closed) posix_spawn_file_actions_addclose(&actions, 1);
    if (out == StandardOutput::unread_pipe) {
      // The reader is gone before the run writes anything: every write meets a broken pipe.
      if (pipe(channel) != 0) return -1;
      close(channel[0]);
      posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
      posix_spawn_file_actions_addclose(&actions, channel[1]);
    }
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
      if (std::strncmp(*variable, "DISPLAY=", 8) != 0 && std::strncmp(*variable, "WAYLAND_DISPLAY=", 16) != 0) {
        environment.emplace_back(*variable);
      }
    }
    if (!display.empty()) environment.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, loupe.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (channel[1] >= 0) close(channel[1]);
    return pid;
  }
  // The exit status, or 128 + the signal that ended it.
  static int wait_for(pid_t pid) {
    int raw = 0;
    if (waitpid(pid, &raw, 0) != pid) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }
  // Waits until the run has a file in the folder open (named or not) with at least `bytes`.
  bool wait_for_output(pid_t pid, std::uintmax_t bytes) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(fds, error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        struct stat file {};
        if (!error && target.string().rfind(scratch_.path().string() + "/", 0) == 0 && target.filename() != "log.txt" &&
            ::stat(entry.path().c_str(), &file) == 0 && static_cast<std::uintmax_t>(file.st_size) >= bytes) {
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static nlohmann::json read_json(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  }

  loupe_test::ScratchFolder scratch_;
};

// A long run, stopped by each signal once it is well under way: the recording, the screenshot
// and the dump are all complete, the run ends as a power-off does, and the signal is named.
TEST_F(CutOff, EveryStopSignalPowersTheMachineOffWithEveryOutputComplete) {
  const struct {
    int signal;
    std::string name;
  } cases[] = {
      {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},           {SIGUSR1, "SIGUSR1"},
      {SIGUSR2, "SIGUSR2"}, {SIGALRM, "SIGALRM"}, {SIGRTMIN + 3, "SIGRTMIN+3"},
  };
  for (const auto& c : cases) {
    const std::string gif = file("run.gif"), png = file("end.png"), json = file("state.json");
    const pid_t pid = spawn({"--timeout", "5000", "--script-text", "wait 4000", "--record", gif, "--screenshot", png,
                             "--dump-state", json});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for_output(pid, 20'000)) << c.name;
    kill(pid, c.signal);
    EXPECT_EQ(wait_for(pid), 0) << c.name << ": " << log();
    EXPECT_NE(log().find("loupe: " + c.name + ": the machine is powered off at"), std::string::npos) << log();

    const auto decoded = gif_test::decode(gif);
    ASSERT_TRUE(decoded) << c.name << ": the recording is not a complete GIF";
    EXPECT_GT(decoded->canvases.size(), 2u);
    host::ScreenImage image;
    std::string error;
    EXPECT_TRUE(host::read_indexed_png(png, image, error)) << error;
    const nlohmann::json state = read_json(json);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["exit_reason"], "power_off");
    // Only the outputs and the log: no temporary left behind.
    EXPECT_EQ(names(), (std::vector<std::string>{"end.png", "log.txt", "run.gif", "state.json"})) << c.name;
    for (const auto& name : {gif, png, json}) fs::remove(name);
  }
}

// A closed standard output is not given to an output file (the closing lines would land in the
// recording); one whose reader is gone loses the closing lines, says so, and gives status 4,
// with every output complete.
TEST_F(CutOff, AClosedOrUnreadStandardOutputNeitherEntersTheOutputsNorEndsTheRun) {
  const struct {
    StandardOutput out;
    const char* recording;
    int status;
  } cases[] = {
      {StandardOutput::to_null, "run.gif", 0},     {StandardOutput::closed, "run.gif", 0},
      {StandardOutput::to_null, "run.mkv", 0},     {StandardOutput::closed, "run.mkv", 0},      {StandardOutput::unread_pipe, "run.gif", 4},
      {StandardOutput::unread_pipe, "run.mkv", 4},
  };
  std::string reference;  // the GIF of the run with standard output open
  for (const auto& c : cases) {
    const std::string recording = file(c.recording), json = file("state.json");
    const pid_t pid = spawn({"--record", recording, "--dump-state", json, "--script-text", TO_THE_END}, c.out);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_for(pid), c.status) << c.recording << ": " << log();
    EXPECT_EQ(log().find("standard output could not be written") != std::string::npos, c.status == 4) << log();
    const nlohmann::json state = read_json(json);
    ASSERT_FALSE(state.is_discarded()) << log();
    EXPECT_EQ(state["exit_status"], c.status);
    std::ifstream in(recording, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (fs::path(recording).extension() == ".gif") {
      ASSERT_TRUE(gif_test::decode(recording)) << "not a whole GIF";
      // Emulated time: the same run records the same file, whatever standard output was.
      if (reference.empty()) reference = bytes;
      EXPECT_TRUE(bytes == reference) << "the recording differs from the run with standard output open";
    } else {
      std::vector<loupe_test::DecodedFrame> frames;
      std::string error;
      EXPECT_TRUE(loupe_test::decode_video(recording, frames, error, nullptr, [](int64_t) { return false; })) << error;
      EXPECT_GT(frames.size(), 100u);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"log.txt", c.recording, "state.json"}));
    fs::remove(recording);
    fs::remove(json);
  }
}

// `kill -9` gives the run no chance to clean up: the recording's temporary has no name, so it
// goes with the process.
TEST_F(CutOff, KillNineDuringARecordingLeavesNothingBehind) {
  for (const char* name : {"run.mkv", "run.gif", "run.mp4"}) {
    const pid_t pid = spawn({"--timeout", "5000", "--script-text", "wait 4000", "--record-limit", "0", "--record",
                             file(name), "--dump-state", file("state.json")});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for_output(pid, 100'000)) << name;
    kill(pid, SIGKILL);
    EXPECT_EQ(wait_for(pid), 128 + SIGKILL);
    EXPECT_EQ(names(), std::vector<std::string>{"log.txt"}) << name;
  }
}

// A virtual X server of the test's own, on a free display: it can be stopped under a run.
class OwnXServer {
 public:
  // Xvfb picks a free display itself; when another server takes the same one at that moment it
  // gives up, so the start is tried again until a server is up and listening.
  OwnXServer() {
    for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) start();
  }
  ~OwnXServer() { stop(); }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  const std::string& display() const { return display_; }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  void start() {
    int channel[2];
    if (pipe(channel) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(channel[0]);
      const std::string fd = std::to_string(channel[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(channel[1]);
    char number[16] = {};
    const ssize_t n = read(channel[0], number, sizeof number - 1);
    close(channel[0]);
    if (n <= 0) {
      stop();
      return;
    }
    const std::string digits(number, static_cast<std::size_t>(n - (number[n - 1] == '\n' ? 1 : 0)));
    // Up and listening: still running a moment later, with its socket in place.
    const std::string socket = "/tmp/.X11-unix/X" + digits;
    for (int wait = 0; wait < 20; ++wait) {
      if (waitpid(pid_, nullptr, WNOHANG) != 0) {
        pid_ = -1;
        return;
      }
      if (access(socket.c_str(), F_OK) == 0 && wait >= 2) {
        display_ = ":" + digits;
        return;
      }
      usleep(50'000);
    }
    stop();
  }

  pid_t pid_ = -1;
  std::string display_;
};

bool have(const char* program) { return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0; }

// The window recording and dumping while, under it, the X server is stopped, the window is
// destroyed by another client, or a stop signal comes: the machine is powered off, the outputs are
// complete, standard error says why, and nothing is left behind (before, Xlib's handlers ended the
// process from the window's thread: status 1 or a crash, no outputs, a hidden temporary left).
TEST_F(CutOff, ADisplayThatDiesOrAWindowDestroyedPowersTheMachineOffWithEveryOutputComplete) {
  if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "Xvfb and xdotool are needed";
  enum class Cut { stop_server, destroy_window, interrupt, terminate };
  const struct {
    Cut cut;
    std::string said;  // after "loupe: "
  } cases[] = {
      {Cut::stop_server, "the display :N was lost: the machine is powered off at"},
      {Cut::destroy_window, "the window was destroyed by another program: the machine is powered off at"},
      {Cut::interrupt, "SIGINT: the machine is powered off at"},
      {Cut::terminate, "SIGTERM: the machine is powered off at"},
  };
  for (const auto& c : cases) {
    OwnXServer server;
    ASSERT_FALSE(server.display().empty()) << "the X server did not start";
    std::string said = c.said;
    if (const std::size_t at = said.find(":N"); at != std::string::npos) said.replace(at, 2, server.display());
    SCOPED_TRACE(said);
    const std::string mkv = file("run.mkv"), json = file("state.json");
    const pid_t pid =
        spawn({"--timeout", "100", "--record", mkv, "--dump-state", json}, StandardOutput::to_null, server.display());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for_output(pid, 20'000)) << log();
    switch (c.cut) {
      case Cut::stop_server: server.stop(); break;
      case Cut::destroy_window:
        EXPECT_EQ(std::system(("DISPLAY=" + server.display() + " xdotool search --name '^Loupe' windowclose").c_str()),
                  0);
        break;
      case Cut::interrupt: kill(pid, SIGINT); break;
      case Cut::terminate: kill(pid, SIGTERM); break;
    }
    EXPECT_EQ(wait_for(pid), 0) << log();
    EXPECT_NE(log().find("loupe: " + said), std::string::npos) << log();
    std::vector<loupe_test::DecodedFrame> frames;
    std::string error;
    EXPECT_TRUE(loupe_test::decode_video(mkv, frames, error, nullptr, [](int64_t) { return false; })) << error;
    EXPECT_GT(frames.size(), 10u);
    const nlohmann::json state = read_json(json);
    ASSERT_FALSE(state.is_discarded()) << log();
    EXPECT_EQ(state["exit_reason"], "power_off");
    EXPECT_EQ(names(), (std::vector<std::string>{"log.txt", "run.mkv", "state.json"}));
    fs::remove(mkv);
    fs::remove(json);
  }
}

}  // namespace

namespace {

// The exit status of a run that should end by itself within `limit`; -1 (and the run killed)
// when it does not.
int wait_at_most(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int raw = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &raw, WNOHANG) == pid) return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &raw, 0);
  return -1;
}

// The files that appear in a folder under their own names (an output's temporaries are hidden),
// in the order they appear, from the watch's start to the call.
class FolderEvents {
 public:
  explicit FolderEvents(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~FolderEvents() {
    if (fd_ >= 0) close(fd_);
  }
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  std::vector<std::string> outputs_made() const {
    std::vector<std::string> made;
    alignas(inotify_event) char buffer[4096];
    ssize_t length = 0;
    while ((length = read(fd_, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string name = event->len > 0 ? event->name : "";
        if (!name.empty() && name[0] != '.' && name != "log.txt" && name != "stdout.txt") made.push_back(name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return made;
  }

 private:
  int fd_;
};

}  // namespace

// The machine runs while the window opens. A window that then fails leaves nothing of that run:
// what the run writes (standard output, a timed screenshot, a script's screenshot, a recording,
// the dump) and its status are those of the same run asked for headless, and standard error
// only adds why the window did not open.
TEST_F(CutOff, AWindowThatFailsToOpenLeavesNoTraceOfItsRun) {
  // "@/" stands for the test's folder.
  const struct {
    std::string what;
    std::vector<std::string> arguments;
  } cases[] = {
      {"a run with a timed screenshot", {"--timeout", "1", "--screenshot-at", "0.05:@/shot.png"}},
      {"a scripted, recorded run",
       {"--timeout", "1", "--script-text", "wait 0.1\nscreenshot @/shot.png", "--record", "@/run.gif"}},
      // The program stops at once, long before the window's fate is known.
      {"a start-up that stops", {"--data-dir", "@/"}},
  };
  const auto outputs = [&] {
    std::vector<std::string> found;
    for (const std::string& name : names()) {
      if (name != "log.txt") found.push_back(name + ": " + contents(file(name)));
    }
    return found;
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--dump-state", "@/state.json", "--screenshot", "@/end.png"});
    for (std::string& word : arguments) {
      if (const std::size_t at = word.find("@/"); at != std::string::npos) word.replace(at, 1, scratch_.path().string());
    }

    // Each output is made once, by the run that the user sees.
    FolderEvents reference_made(scratch_.path().string());
    const pid_t reference = spawn(arguments, StandardOutput::to_file);
    ASSERT_GT(reference, 0);
    const int reference_status = wait_at_most(reference, std::chrono::seconds(60));
    const std::string reference_log = log();
    const std::vector<std::string> reference_outputs = outputs();
    const std::vector<std::string> reference_events = reference_made.outputs_made();
    ASSERT_GE(reference_outputs.size(), 3u) << c.what << ": " << reference_log;
    ASSERT_FALSE(reference_events.empty()) << c.what;
    for (const std::string& name : names()) fs::remove(file(name));

    // The display takes the connection and drops it after the machine has run for a while.
    loupe_test::AnswerlessDisplay display(std::chrono::milliseconds(400));
    ASSERT_FALSE(display.name().empty());
    FolderEvents trial_made(scratch_.path().string());
    const pid_t trial = spawn(arguments, StandardOutput::to_file, display.name());
    ASSERT_GT(trial, 0);
    EXPECT_TRUE(display.wait_for_client(std::chrono::seconds(20))) << c.what;
    EXPECT_EQ(wait_at_most(trial, std::chrono::seconds(60)), reference_status) << c.what << ": " << log();
    const std::string said = log();
    const std::size_t headless = said.find("; running headless\n");
    ASSERT_NE(headless, std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(said.substr(headless + 19), reference_log) << c.what;
    EXPECT_EQ(outputs(), reference_outputs) << c.what;
    EXPECT_EQ(trial_made.outputs_made(), reference_events) << c.what;
    for (const std::string& name : names()) fs::remove(file(name));
  }
}

// Ctrl+C or SIGTERM while the display has not yet answered the window's opening powers the
// machine off at once, with every output complete, as at any other moment of a run.
TEST_F(CutOff, AStopSignalWhileTheWindowIsStillOpeningPowersTheMachineOff) {
  for (const auto& [signal, name] : {std::pair{SIGINT, "SIGINT"}, std::pair{SIGTERM, "SIGTERM"}}) {
    loupe_test::AnswerlessDisplay display;
    ASSERT_FALSE(display.name().empty());
    const std::string png = file("end.png"), json = file("state.json");
    const pid_t pid = spawn({"--screenshot", png, "--dump-state", json}, StandardOutput::to_null, display.name());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(display.wait_for_client(std::chrono::seconds(20))) << name;
    // The machine runs meanwhile: a few of its retraces.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, signal);
    EXPECT_EQ(wait_at_most(pid, std::chrono::seconds(20)), 0) << name << ": " << log();
    EXPECT_NE(log().find(std::string("loupe: ") + name + ": the machine is powered off at"), std::string::npos)
        << log();
    host::ScreenImage image;
    std::string error;
    EXPECT_TRUE(host::read_indexed_png(png, image, error)) << name << ": " << error;
    const nlohmann::json state = read_json(json);
    ASSERT_FALSE(state.is_discarded()) << name;
    EXPECT_EQ(state["exit_reason"], "power_off");
    EXPECT_EQ(names(), (std::vector<std::string>{"end.png", "log.txt", "state.json"})) << name;
    for (const auto& path : {png, json}) fs::remove(path);
  }
}
