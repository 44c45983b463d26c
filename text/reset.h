// The text library's records back to their values at program start (the font registry, the
// current fonts and the input mode), for a fresh run in the same process.
#pragma once

void reset_text();
