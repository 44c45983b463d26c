// Ctrl+C (SIGINT) and SIGTERM during a headless run: the handler only notes the signal, and the
// run's frame hook powers the machine off at the next retrace, so every output asked for is
// written whole, as when a window is closed. A second signal, once the first is noted, ends the
// process at once (the default action), for a run that no longer reaches its frame hook.
#pragma once

namespace host {

// Installs the handlers.
void catch_stop_signals();
// The signal that asked the run to stop, or 0.
int stop_signal();
// Its name for messages ("SIGINT", "SIGTERM").
const char* stop_signal_name(int signal);

}  // namespace host
