// Ctrl+C (SIGINT) and SIGTERM during a headless run: the handler only notes the signal, and the
// run's frame hook powers the machine off at the next retrace, so every output asked for is
// written whole, as when a window is closed. A second signal, once the first is noted, ends the
// process at once (for a run that no longer reaches its frame hook), after removing the
// temporaries of the outputs still being written, so that not even a hidden part of one is left.
#pragma once

#include <string>

namespace host {

// Installs the handlers.
void catch_stop_signals();
// The signal that asked the run to stop, or 0.
int stop_signal();
// Its name for messages ("SIGINT", "SIGTERM").
const char* stop_signal_name(int signal);

// The temporaries that a second signal removes (host/output_file.h registers its own). Returns
// the place to give back when the temporary is gone or renamed, or -1 when every place is taken.
int register_temporary(const std::string& path);
void unregister_temporary(int place);

}  // namespace host
