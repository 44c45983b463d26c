// The loupe executable when things go wrong: stop signals, outputs that cannot be written, output
// paths refused before the run, start-ups that stop, a display that cannot be reached, scripts
// that are too large, and the closing lines that reach the text screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/capture/png_writer.h"
#include "host/cli/data_files_check.h"
#include "tests/host/gif_decode.h"
#include "tests/host/loupe_binary.h"
#include "tests/support/scratch_folder.h"
#include "text/file_font.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using loupe_binary::Display;
using loupe_binary::loupe;
using loupe_binary::program_ran;
using loupe_binary::Result;
using loupe_binary::run;

class Outputs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(loupe)) GTEST_SKIP() << "loupe is not built";
  }

  std::string file(const std::string& name) const { return scratch_.file(name); }
  std::vector<std::string> names() const { return scratch_.names(); }
  static nlohmann::json read_json(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  }

  loupe_test::ScratchFolder scratch_;
};

TEST_F(Outputs, AnOutputThatCannotBeWrittenGivesStatus4AndNoPartialFile) {
  // /dev/full takes nothing; a file-size limit stands in for a small file system that fills up.
  const struct {
    const char* option;
    std::string path;
    std::string prefix;
  } cases[] = {
      {"--dump-state", "/dev/full", ""},
      {"--record", "/dev/full", ""},
      {"--screenshot", "/dev/full", ""},
      {"--record", file("run.gif"), "trap '' XFSZ; ulimit -f 64; "},
      {"--dump-state", file("state.json"), "trap '' XFSZ; ulimit -f 1; "},
      // Without the trap the limit's signal would end the process: it is a write error too.
      {"--record", file("run.gif"), "ulimit -f 64; "},
  };
  for (const auto& c : cases) {
    const Result r = run("--headless --timeout 2 " + std::string(c.option) + " '" + c.path + "'", Display::hidden,
                         c.prefix);
    EXPECT_EQ(r.status, 4) << c.option << " " << c.path << ": " << r.output;
    EXPECT_NE(r.output.find(std::string(c.option) + " " + c.path + ": cannot write"), std::string::npos) << r.output;
    EXPECT_TRUE(names().empty()) << c.option << " left " << names().front();
  }
  // The state dump, written last, knows that an output before it failed.
  const Result r = run("--headless --timeout 1 --screenshot /dev/full --dump-state '" + file("state.json") + "'");
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(read_json(file("state.json"))["exit_status"], 4);
}

TEST_F(Outputs, AFullSmallFileSystemKeepsWhatFitsAndLeavesNothingOfTheRest) {
  // A 256 KB file system of the test's own, in a mount namespace (where the system allows one).
  const std::string small = file("small"), script = file("run.sh");
  fs::create_directory(small);
  std::ofstream(script) << "mount -t tmpfs -o size=256k none '" << small << "' || exit 99\n"
                        << "env -u DISPLAY -u WAYLAND_DISPLAY '" << loupe << "' --headless --timeout 2 --record '"
                        << small << "/run.gif' --dump-state '" << small << "/state.json' 2>&1\n"
                        << "echo \"status $?\"\nls -A '" << small << "'\ngrep -o '\"exit_status\": [0-9]' '" << small
                        << "/state.json'\n";
  FILE* pipe = popen(("unshare -m sh '" + script + "' 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int raw = pclose(pipe);
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) == 99 || output.find("status") == std::string::npos) {
    GTEST_SKIP() << "no mount namespace for a small file system here";
  }
  EXPECT_NE(output.find("--record " + small + "/run.gif: cannot write: No space left on device"), std::string::npos)
      << output;
  EXPECT_NE(output.find("status 4\nstate.json\n\"exit_status\": 4"), std::string::npos)
      << "only the dump, which fitted, is there: " << output;
}

TEST_F(Outputs, OutputPathsAreCheckedBeforeAnythingRuns) {
  const std::string same = file("same.png");
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--screenshot /nonexistent-folder/x.png", "--screenshot /nonexistent-folder/x.png: the directory"},
      {"--dump-state /nonexistent-folder/x.json", "--dump-state /nonexistent-folder/x.json: the directory"},
      {"--screenshot-at 1:/nonexistent-folder/x.png", "--screenshot-at"},
      {"--script-text 'screenshot /nonexistent-folder/x.png'", "line 1"},
      {"--screenshot '" + scratch_.path().string() + "'", "is a directory"},
      {"--record '" + same + "' --screenshot '" + same + "'", "--screenshot and --record both write"},
      {"--screenshot-at '1:" + same + "' --script-text 'screenshot " + same + "'", "both write"},
      // Two names that reach one file through a link, dangling or not, are one file given twice.
      {"--screenshot '" + same + "' --screenshot-last-graphics '" + file("link.png") + "'", "are one file"},
      {"--screenshot '" + file("made.png") + "' --dump-state '" + file("dangling.json") + "'", "are one file"},
  };
  fs::create_symlink(same, file("link.png"));
  fs::create_symlink("made.png", file("dangling.json"));
  for (const auto& c : cases) {
    const Result r = run("--headless --timeout 1 " + c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments << ": " << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_FALSE(program_ran(r)) << r.output;
    EXPECT_EQ(names().size(), 2u) << "only the two links";
  }
  // Each output is looked at once, and pairs are found through a set: tens of thousands of
  // screenshots (a script of 700 KB, of the 4 MB allowed) are checked before the machine starts.
  std::string many = "wait 100\n";
  for (int i = 0; i < 30'000; ++i) many += "screenshot " + file("shot-" + std::to_string(i) + ".png") + "\n";
  std::ofstream(file("many.txt")) << many + "screenshot " + file("shot-17.png") + "\n";
  Result r = run("--headless --timeout 0.1 --script '" + file("many.txt") + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("(line 19) and the script's screenshot (line 30002) both write"), std::string::npos)
      << r.output;
  std::ofstream(file("many.txt")) << many;
  EXPECT_EQ(run("--headless --timeout 0.1 --script '" + file("many.txt") + "'").status, 3);
  // Devices may be shared: /dev/null takes any number of outputs.
  EXPECT_EQ(run("--headless --timeout 0.1 --screenshot /dev/null --dump-state /dev/null").status, 3);
}

// A recording may go to a pipe as it is made, where its format allows: an .mp4's index is
// written at the end, over the start of the file, which a pipe cannot take.
TEST_F(Outputs, ARecordingToAPipeIsMadeWhereItsFormatAllowsAndRefusedWithWhyWhereNot) {
  const struct {
    const char* name;
    int status;
    const char* said;
  } cases[] = {
      {"pipe.mkv", 3, "the program had not ended"},
      {"pipe.mp4", 2, "an .mp4 file has its index written at the end, which a pipe or device cannot take"},
  };
  for (const auto& c : cases) {
    const std::string pipe = file(c.name), copy = file("copy");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const Result r = run("--headless --timeout 0.5 --record '" + pipe + "'", Display::hidden,
                         "cat '" + pipe + "' > '" + copy + "' & ");
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    fs::remove(pipe);
    fs::remove(copy);
  }
}

// The reason goes to standard error and stays on the text screen below the program's own words,
// where the window's end screen and the state dump show it.
TEST_F(Outputs, AStartUpThatStopsSaysWhyOnStandardErrorAndTheTextScreen) {
  const struct {
    std::string arguments;
    std::string reason;
  } cases[] = {
      {"--adapter vga", "no 640 x 480 mode with 256 colours on the emulated vga"},
      {"--vram-kb 256", "256 KB of video memory"},
      {"--adapter vesa --rom-at none", "without VESA BIOS extensions"},
      {"--data-dir '" + scratch_.path().string() + "'", "tafi3.pcx: cannot open the picture file"},
      {"--data-dir '" + scratch_.path().string() + "'", "looked for in " + scratch_.path().string()},
  };
  const std::string json = file("state.json");
  for (const auto& c : cases) {
    const Result r = run("--headless --dump-state '" + json + "' " + c.arguments);
    EXPECT_EQ(r.status, 1) << c.arguments;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.arguments << ": " << r.output;
    // The screen's rows are compared without their blanks: a line is broken at a space where it
    // has one, and a long path is broken anywhere.
    const auto without_blanks = [](std::string text) {
      std::erase(text, ' ');
      return text;
    };
    std::string screen;
    const std::vector<std::string> rows = read_json(json)["text_screen"];
    for (const std::string& row : rows) screen += without_blanks(row);
    EXPECT_NE(screen.find(without_blanks("loupe: the program could not start")), std::string::npos)
        << c.arguments << ": " << screen;
    EXPECT_NE(screen.find(without_blanks(c.reason)), std::string::npos) << c.arguments << ": " << screen;
  }
}

// The host's warnings about the font file use the program's own sizes.
static_assert(host::FONT_FILE_BYTES == FILE_FONT_BYTES && host::FONT_FILE_MOST_BYTES == FILE_FONT_MOST_BYTES);

TEST_F(Outputs, FaultsOfTheDataFilesGiveOneLineEach) {
  const std::string data = std::string(LOUPE_DATA_DIR);
  const auto copy = [&](const char* name, std::uintmax_t bytes) {
    std::ifstream in(data + "/" + name, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    content.resize(std::min<std::uintmax_t>(bytes, content.size()));
    std::ofstream(file(name), std::ios::binary) << content;
  };
  const auto lines_with = [](const std::string& output, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = output.find(what); at != std::string::npos; at = output.find(what, at + 1)) ++count;
    return count;
  };
  const std::string dir = " --data-dir '" + scratch_.path().string() + "'";
  copy("tafi3.pcx", SIZE_MAX);
  Result r = run("--headless --timeout 0.5" + dir);
  EXPECT_EQ(lines_with(r.output, "warning: data.fnt is not in " + scratch_.path().string()), 1u) << r.output;
  copy("data.fnt", 3000);
  r = run("--headless --timeout 0.5" + dir);
  EXPECT_EQ(lines_with(r.output, "data.fnt has 3000 bytes, the font needs 7680"), 1u) << r.output;
  copy("data.fnt", SIZE_MAX);
  copy("tafi3.pcx", 5000);
  r = run("--headless --timeout 0.5" + dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_with(r.output, "tafi3.pcx: cut short: the pixels end early and no palette block follows them"), 1u) << r.output;
  EXPECT_EQ(lines_with(r.output, "warning"), 0u) << r.output;
  // A PNG under the picture's name is not taken for a PCX file with odd fields.
  fs::copy_file(std::string(LOUPE_SOURCE_DIR) + "/docs/demo.png", file("tafi3.pcx"), fs::copy_options::overwrite_existing);
  r = run("--headless --timeout 0.5" + dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lines_with(r.output, "tafi3.pcx: not a PCX picture (it begins with 89 50 4E 47"), 1u) << r.output;
  fs::remove(file("tafi3.pcx"));
  fs::create_directory(file("tafi3.pcx"));
  r = run("--headless" + dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("tafi3.pcx: cannot read the picture file (not a regular file)"), std::string::npos) << r.output;

  // A named pipe is refused at once, never waited on (the timeout only guards the test).
  fs::remove(file("tafi3.pcx"));
  ASSERT_EQ(mkfifo(file("tafi3.pcx").c_str(), 0600), 0);
  r = run("--headless" + dir, Display::hidden, "timeout 60 ");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("tafi3.pcx: cannot read the picture file (not a regular file)"), std::string::npos) << r.output;
  fs::remove(file("tafi3.pcx"));  // writing into the pipe would wait for a reader
  copy("tafi3.pcx", SIZE_MAX);
  fs::remove(file("data.fnt"));
  ASSERT_EQ(mkfifo(file("data.fnt").c_str(), 0600), 0);
  r = run("--headless --timeout 0.5" + dir, Display::hidden, "timeout 60 ");
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_EQ(lines_with(r.output, "data.fnt is not a file: the program's text is in its built-in"), 1u) << r.output;

  // Lengths past 32 bits are the true ones (sparse files): refused, never wrapped round.
  fs::remove(file("data.fnt"));
  copy("data.fnt", SIZE_MAX);
  fs::resize_file(file("data.fnt"), 100'000'000);
  const std::uintmax_t picture = fs::file_size(file("tafi3.pcx"));
  fs::resize_file(file("tafi3.pcx"), (std::uintmax_t{4} << 30) + picture);
  r = run("--headless" + dir);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(lines_with(r.output, "data.fnt has 100000000 bytes, more than a font file can be (at most 65536)"), 1u)
      << r.output;
  EXPECT_NE(r.output.find("tafi3.pcx: " + std::to_string((std::uintmax_t{4} << 30) + picture) +
                          " bytes, more than a 640 x 800 picture can take\n"),
            std::string::npos)
      << r.output;
}

// The picture reader takes what the program's own reader took: a bits-per-pixel byte that is not
// 8, and pixels that end early before the palette block, still give the demonstration.
TEST_F(Outputs, APictureWithOddBitsOrPixelsEndingEarlyStillRuns) {
  std::ifstream in(std::string(LOUPE_DATA_DIR) + "/tafi3.pcx", std::ios::binary);
  const std::string picture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(picture.size(), 128u + 200'000 + 769);
  fs::copy_file(std::string(LOUPE_DATA_DIR) + "/data.fnt", file("data.fnt"));
  const std::string json = file("state.json");
  std::string zero_bits = picture;
  zero_bits[3] = 0;
  const std::string cut = picture.substr(0, 128 + 200'000) + picture.substr(picture.size() - 769);
  for (const std::string& content : {zero_bits, cut}) {
    std::ofstream(file("tafi3.pcx"), std::ios::binary) << content;
    const Result r = run("--headless --dump-state '" + json + "' --data-dir '" + scratch_.path().string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(program_ran(r)) << r.output;
  }
}

TEST_F(Outputs, ADisplayThatCannotBeReachedRunsHeadlessAndEnds) {
  const Result r = run("--timeout 0.2", Display::hidden, "DISPLAY=:7913 ");
  EXPECT_EQ(r.status, 3) << r.output;
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
}

TEST_F(Outputs, ScriptsAreBoundedAndTheirMessagesQuoteShortEscapedExcerpts) {
  // The memory it takes is measured in a child of its own, apart from every other run here.
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t measurer = fork();
  if (measurer == 0) {
    const Result endless = run("--headless --script /dev/zero");
    rusage used{};
    getrusage(RUSAGE_CHILDREN, &used);
    const long figures[2] = {endless.status, used.ru_maxrss};
    if (write(channel[1], figures, sizeof figures) != sizeof figures) _exit(1);
    _exit(endless.output.find("larger than the 4 MB") != std::string::npos ? 0 : 1);
  }
  close(channel[1]);
  long figures[2] = {-1, -1};
  EXPECT_EQ(read(channel[0], figures, sizeof figures), static_cast<ssize_t>(sizeof figures));
  close(channel[0]);
  int raw = 0;
  waitpid(measurer, &raw, 0);
  EXPECT_EQ(figures[0], 2);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "the message names the limit";
  EXPECT_LT(figures[1], 128 * 1024) << "kilobytes at most";

  const std::string script = file("script.txt");
  const auto write = [&](const std::string& text) { std::ofstream(script, std::ios::binary) << text; };
  write("wait 1\n" + std::string(5'000'000, 'x') + "\n");
  Result r = run("--headless --script '" + script + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_LT(r.output.size(), 300u) << "the line is not echoed whole";

  write("wait 0.1\n" + std::string(5000, 'y') + "\n");
  r = run("--headless --script '" + script + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(":2: the line is longer than the 4096 bytes"), std::string::npos) << r.output;
  EXPECT_LT(r.output.size(), 300u);

  write(std::string("wait 0.1\n\xEF\xBB\xBFtap\0esc\x01\n", 22));
  r = run("--headless --script '" + script + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("unknown command '\\xEF\\xBB\\xBFtap\\x00esc\\x01'"), std::string::npos) << r.output;

  // A byte-order mark at the start and comments after commands are welcome.
  write("\xEF\xBB\xBFwait 0.5   # the fade-in\r\ntap esc # the dialog\nquit\t# and away\n");
  r = run("--headless --script '" + script + "'");
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(Outputs, TheClosingLinesReachTheTextScreenAndStandardOutput) {
  const std::string json = file("state.json");
  const Result r = run("--headless --dump-state '" + json + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  const nlohmann::json state = read_json(json);
  const std::vector<std::string> rows = state["text_screen"];
  std::vector<std::string> shown;
  for (const std::string& row : rows) {
    if (!row.empty()) shown.push_back(row);
  }
  ASSERT_EQ(shown.size(), 3u) << state["text_screen"].dump();
  EXPECT_EQ(shown[0].rfind("\u25A0 Loupe", 0), 0u) << shown[0];
  EXPECT_NE(r.output.find("\xFE Loupe"), std::string::npos) << "standard output still gets the bytes";
  // Once: standard error does not repeat what standard output said.
  EXPECT_EQ(r.output.find("Loupe, a convex"), r.output.rfind("Loupe, a convex"));
}

}  // namespace
