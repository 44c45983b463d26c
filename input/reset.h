// The input library's records back to their values at program start (the services in force, the
// keyboard handler's key table, the tick counter and time base, the mouse and its pointer), for a
// fresh run in the same process.
#pragma once

void reset_input();
