// The exit statuses of loupe, as the README and --help list them.
#pragma once

namespace host {

constexpr int EXIT_ENDED = 0;            // the program ended normally, a script's quit, a power-off
constexpr int EXIT_COULD_NOT_START = 1;  // the program stopped at start-up (the reason is on standard error)
constexpr int EXIT_BAD_COMMAND_LINE = 2; // a bad command line, script or output path: nothing ran
constexpr int EXIT_TIMEOUT = 3;          // --timeout stopped the run before the program ended
constexpr int EXIT_OUTPUT_FAILED = 4;    // the run went on to its end, but an output could not be written

}  // namespace host
