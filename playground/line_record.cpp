// The record of the lines typed on the playground's editor page, for the host to report.
#include <cstring>

#include "editor/line_editor.h"
#include "playground/playground.h"

EditorLineRecord editor_line_record;

void record_editor_line(const uint8_t* line) {
  if (editor_line_record.count == RECORDED_LINE_LIMIT) {
    ++editor_line_record.dropped;
    return;
  }
  RecordedLine& recorded = editor_line_record.lines[editor_line_record.count++];
  recorded.length = stored_line_length(line);
  std::memcpy(recorded.bytes, line, recorded.length);
}
