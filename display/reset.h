// The display library's records back to their values at program start (the drawing state, the
// VESA calls' register block and DOS buffer), for a fresh run in the same process.
#pragma once

void reset_display();
