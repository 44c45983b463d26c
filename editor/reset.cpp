/*
 * Calls each part's own reset, the caret first, then the indicator.
 */
#include "editor/reset.h"

#include "editor/caret.h"
#include "editor/mode_indicator.h"

void reset_editor() {
  reset_caret();
  reset_mode_indicator();
}
