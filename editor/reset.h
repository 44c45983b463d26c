// The editor library's records back to their values at program start (the caret and the
// input-mode indicator), for a fresh run in the same process.
#pragma once

void reset_editor();
