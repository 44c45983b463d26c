// The application's records back to their values at program start (the run's buffers and start
// palette, the picture, the lens's motion, the picture reader's fault), for a fresh run in the
// same process. Buffers still held from an earlier run are given back first.
#pragma once

void reset_app();
