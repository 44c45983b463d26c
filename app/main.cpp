// The program's entry: the display started, the demonstration, then text mode, everything undone
// and the closing lines.
#include "app/main.h"

#include "app/demonstration.h"
#include "app/run_frame.h"
#include "display/adapter.h"
#include "platform/pc.h"

namespace {

constexpr int RUN_COMPLETE = 0;
constexpr int RUN_STOPPED = 1;

}  // namespace

int app_main() {
  if (!start_display()) return RUN_STOPPED;
  // The demonstration ends the program itself (through shut_down) when it cannot go on.
  if (!run_demonstration()) return RUN_STOPPED;
  set_mode(MODE_TEXT);
  shut_down();
  free_run_buffers();
  pc::write_stdout("\xFE Loupe (c) 2026 the Loupe developers\n");
  pc::write_stdout("Loupe, a convex-lens demonstration programmed by the Loupe developers\n");
  pc::write_stdout("Picture: an original plate drawn by Loupe's tools/make_tafi3_picture.py\n");
  return RUN_COMPLETE;
}
