// The page's program: the settings the page was opened with (its address's settings, checked and
// turned into the command line's options by the page, the script in a file of the page's own
// memory), then the run on the canvas. The state dump goes to a file
// of the page's own memory, which the page reads when the run ends (host/web/page.js).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/cli/options.h"
#include "host/run/launch.h"
#include "host/run/run.h"
#include "host/web/web_frontend.h"
#include "platform/machine.h"

namespace {

constexpr int EXIT_BAD_SETTINGS = 2;
constexpr const char* DATA_DIR = "/data";
constexpr const char* PICTURE = "/data/tafi3.pcx";
constexpr const char* STATE_FILE = "/loupe-state.json";
// The page's script, written there by the page: an address's script may be megabytes long and
// have any bytes in it, which a program argument could not carry.
constexpr const char* SCRIPT_FILE = "/loupe-script.txt";

// What the page asks for beyond the command line's options.
struct PageSettings {
  std::vector<double> shot_seconds;  // --screenshot-at SECONDS (the page keeps them, no file)
  std::string picture = "present";   // --picture missing|broken: the run's picture file
  bool script_of_page = false;       // --script-of-page: the script is the page's SCRIPT_FILE
  bool fast = false;                 // --fast: virtual time as fast as the browser computes
};

bool parse_seconds(const std::string& text, double& seconds) {
  char* end = nullptr;
  seconds = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && seconds >= 0 && seconds < 1e6;
}

// Takes the page's own settings out of the arguments; the rest are the command line's.
bool split_arguments(int argc, char** argv, PageSettings& page, std::vector<std::string>& rest) {
  rest.emplace_back(argc > 0 ? argv[0] : "loupe");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("--screenshot-at=")) {
      double seconds = 0;
      if (!parse_seconds(arg.substr(16), seconds)) {
        std::fprintf(stderr, "loupe: screenshot-at: %s is not a moment in seconds\n", arg.c_str() + 16);
        return false;
      }
      page.shot_seconds.push_back(seconds);
    } else if (arg.starts_with("--picture=")) {
      page.picture = arg.substr(10);
      if (page.picture != "present" && page.picture != "missing" && page.picture != "broken") {
        std::fprintf(stderr, "loupe: picture: %s is not present, missing or broken\n", page.picture.c_str());
        return false;
      }
    } else if (arg == "--script-of-page") {
      page.script_of_page = true;
    } else if (arg == "--fast") {
      page.fast = true;
    } else {
      rest.push_back(arg);
    }
  }
  return true;
}

// The page writes no files of the user's: only the settings that name none are taken.
bool names_no_files(const host::Options& options, const std::optional<host::Script>& script) {
  const bool files = !options.script_file.empty() || !options.screenshot.empty() ||
                     !options.screenshot_last_graphics.empty() || !options.screenshots_at.empty() ||
                     !options.dump_state.empty() || !options.record.empty() || !options.data_dir.empty();
  if (files) {
    std::fputs("loupe: the page reads and writes no files of its own: leave out file names\n", stderr);
    return false;
  }
  for (const host::ScriptEvent& event : script ? script->events : std::vector<host::ScriptEvent>{}) {
    if (event.action == host::ScriptAction::screenshot) {
      std::fprintf(stderr, "loupe: script line %d: the page keeps no screenshots of a script: use screenshot-at\n",
                   event.line);
      return false;
    }
  }
  return true;
}

// A missing picture or one that is not a PCX file, to see what the program says about it.
void prepare_picture(const std::string& choice) {
  if (choice == "missing") std::remove(PICTURE);
  if (choice == "broken") std::ofstream(PICTURE, std::ios::binary | std::ios::trunc) << "not a picture";
}

}  // namespace

int main(int argc, char** argv) {
  PageSettings page;
  std::vector<std::string> arguments;
  if (!split_arguments(argc, argv, page, arguments)) return EXIT_BAD_SETTINGS;
  std::vector<const char*> argv_rest;
  for (const std::string& arg : arguments) argv_rest.push_back(arg.c_str());

  host::Options options;
  const host::ParseOutcome outcome =
      host::parse_options(static_cast<int>(argv_rest.size()), argv_rest.data(), options);
  if (!outcome.run) {
    std::fputs(outcome.message.c_str(), outcome.exit_status == 0 ? stdout : stderr);
    return outcome.exit_status;
  }
  if (page.script_of_page) {
    std::ifstream file(SCRIPT_FILE, std::ios::binary);
    options.script_text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    options.has_script_text = true;
  }
  std::optional<host::Script> script;
  if (!host::load_script(options, script) || !names_no_files(options, script)) return EXIT_BAD_SETTINGS;

  prepare_picture(page.picture);
  if (chdir(DATA_DIR) != 0) {
    std::fprintf(stderr, "loupe: the page's data files are missing (%s)\n", DATA_DIR);
    return 1;
  }
  options.dump_state = STATE_FILE;
  // Real time in the page is kept by the page itself: the machine's clock moves by modelled costs
  // as in virtual time, and the frontend holds it back to the browser's clock at the retraces.
  // The browser lets the thread go only a display frame at a time, and a clock that caught up
  // with the host's in such steps would leap over the retraces that the program waits for.
  // Virtual time is paced in the same way, unless the page asks for it as fast as it goes.
  const bool paced = !page.fast;
  options.profile.real_time = false;
  // The closing lines come from the state dump, decoded from code page 437.
  pc::set_stdout_echo(false);

  host::WebFrontend frontend({paced, page.shot_seconds});
  host::Run run(options, &frontend, std::move(script));
  return host::run_program(run, options.playground);
}
