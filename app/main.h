// The program's entry: the demonstration run from start to its closing lines.
#pragma once

// The program's entry, called by the host once the machine is on; command-line arguments are
// not looked at. Returns 0 after a complete run (text mode, the three closing lines) and 1 when
// the run had to stop at start-up (no usable display mode, or no picture to show), so that a
// host can tell the two apart.
int app_main();
