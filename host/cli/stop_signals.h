// The signals that cut a run off: Ctrl+C (SIGINT), SIGTERM, a closed terminal (SIGHUP), and the
// other signals whose default action would end the process at once (SIGUSR1, SIGUSR2, SIGALRM,
// SIGVTALRM, SIGPROF, SIGXCPU, SIGIO, the real-time signals). The handler only notes the signal,
// and the run powers the machine off at the next retrace (or ends the window's held last screen
// or its pause), so every output asked for is written whole, as when a window is closed; standard
// error names the signal. A second signal, once the first is noted, ends the process at once (for
// a run that no longer reaches its frame hook), after removing the named temporaries of the
// outputs still being written, so that not even a hidden part of one is left.
//
// SIGPIPE (a pipe or FIFO whose reader went away) and SIGXFSZ (the file-size limit) are ignored:
// the write that met them fails with EPIPE or EFBIG instead, and the output is reported as not
// written, as for any other write error. SIGQUIT keeps its default (a core dump is what it asks).
#pragma once

#include <string>

namespace host {

// Installs the handlers, and makes SIGPIPE and SIGXFSZ write errors.
void catch_stop_signals();
// The signal that asked the run to stop, or 0.
int stop_signal();
// Its name for messages ("SIGINT", "SIGHUP", "SIGRTMIN+3").
std::string stop_signal_name(int signal);

// The temporaries that a second signal removes (host/capture/output_file.h registers its own named
// ones). Returns the place to give back when the temporary is gone or renamed, or -1 when every
// place is taken.
int register_temporary(const std::string& path);
void unregister_temporary(int place);

}  // namespace host
