/*
 * Runs four modules' own resets in turn; the first frees the run's buffers.
 */
#include "app/reset.h"

#include "app/demonstration.h"
#include "app/lens_motion.h"
#include "app/pcx_picture.h"
#include "app/run_frame.h"

void reset_app() {
  reset_run_frame();
  reset_demonstration();
  reset_lens_motion();
  reset_pcx_picture();
}
