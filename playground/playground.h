// The playground: the library's operations that the demonstration does not call, one page each
// (the line editor, outlined text, Bezier curves, the two bulges, the pointer shapes, KS C 5601
// text), chosen from a menu with the function keys. The host runs it instead of app_main.
#pragma once

#include <cstdint>

// Runs the playground until Escape on its menu. Returns 0 after a complete run (text mode again,
// everything undone) and 1 when no 640 x 480 mode with 256 colours could be set.
int playground_main();

// Every line that edit_line returned on the editor page, in order, as its stored bytes; a line
// abandoned with Escape is empty. Lines beyond RECORDED_LINE_LIMIT are counted, not kept.
constexpr uint16_t RECORDED_LINE_LIMIT = 1024;

struct RecordedLine {
  uint16_t length = 0;  // stored bytes, the terminating zero not counted
  uint8_t bytes[256] = {};
};

struct EditorLineRecord {
  uint16_t count = 0;    // lines kept in `lines`
  uint32_t dropped = 0;  // lines returned after the record was full
  RecordedLine lines[RECORDED_LINE_LIMIT];
};

extern EditorLineRecord editor_line_record;

// Appends a line as edit_line left it in its buffer.
void record_editor_line(const uint8_t* line);

// The playground's records back to their values at program start (its picture and the bulges'
// saved blocks given back, the line record emptied), for a fresh run in the same process.
void reset_playground();
