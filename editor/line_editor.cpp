// The line editor's input loop, the jamo automaton, Backspace, and the stack of saved cells.
#include "editor/line_editor.h"

#include <iterator>

#include <algorithm>

#include "editor/caret.h"
#include "editor/jamo_rules.h"
#include "editor/key_tables.h"
#include "editor/mode_indicator.h"
#include "input/keyboard.h"
#include "platform/pc.h"
#include "raster/image_transfer.h"
#include "text/current_fonts.h"
#include "text/font_registry.h"
#include "text/input_mode.h"
#include "text/strings.h"

namespace {

constexpr uint8_t FULL_CELL_STACK = 255;

// ---- The cell stack ---------------------------------------------------------------------------

// A cell image for the next character, or null when the stack is full or the heap is exhausted;
// the key that needed it is then ignored, so nothing typed so far is lost.
PixelBuffer allocate_cell(const LineEditor& e) {
  if (e.cell_count == FULL_CELL_STACK) return nullptr;
  const std::size_t bytes = std::max<std::size_t>(1, std::size_t{e.cell_width} * e.cell_height);
  return static_cast<PixelBuffer>(pc::mem_alloc(bytes));
}

// Pushes the image and saves into it the screen under the pen, before anything is drawn there.
void push_cell(LineEditor& e, PixelBuffer cell, uint16_t y) {
  e.cells[++e.cell_count] = cell;
  get_screen_rect(cell, e.pen_x, y, e.cell_width, e.cell_height);
}

void restore_top_cell(const LineEditor& e, uint16_t y) {
  put_screen_rect(e.cells[e.cell_count], e.pen_x, y, e.cell_width, e.cell_height);
}

void pop_cell(LineEditor& e) {
  pc::mem_free(e.cells[e.cell_count]);
  e.cells[e.cell_count--] = nullptr;
}

void free_cells(LineEditor& e) {
  while (e.cell_count > 0) pop_cell(e);
}

// ---- The syllable under composition -----------------------------------------------------------

// The cell back as it was before the syllable, then the syllable of the current jamo over it.
void redraw(const LineEditor& e, uint16_t y) {
  restore_top_cell(e, y);
  draw_composing_syllable(e.pen_x, y, e.initial, e.vowel_1, e.vowel_2, e.final_1, e.final_2);
}

// Stores the syllable; it is on the screen already, so nothing is drawn.
void commit(LineEditor& e, uint8_t* buffer) {
  store_syllable(buffer + e.length, e.initial, e.vowel_1, e.vowel_2, e.final_1, e.final_2);
  e.length = static_cast<uint8_t>(e.length + 2);
  e.pen_x = static_cast<uint16_t>(e.pen_x + current_fonts.hangul_glyph_width);
}

void start_syllable(LineEditor& e, PixelBuffer cell, uint16_t y, uint8_t initial, uint8_t vowel) {
  e.initial = initial;
  e.vowel_1 = vowel;
  e.vowel_2 = 0;
  e.final_1 = 0;
  e.final_2 = 0;
  push_cell(e, cell, y);
}

// ---- The automaton ----------------------------------------------------------------------------

// What a jamo does in a state. Steps that end the syllable under composition store it first.
enum class JamoStep : uint8_t {
  start_initial,      // a new syllable of this initial; state 2
  start_vowel,        // a new syllable of this vowel without initial; state 3
  add_vowel,          // the vowel of the initial; state 3
  add_final,          // the final (state 5), but ㄸ ㅃ ㅉ start a new syllable
  combine_vowel,      // the second part of a compound vowel (state 4), else a new syllable
  combine_final,      // the second part of a compound final (state 6), else a new syllable
  move_final,         // the final moves on as the initial of a new syllable with this vowel
  move_second_final,  // the second part of the compound final moves on likewise
};

struct AutomatonRow {
  JamoStep consonant;
  JamoStep vowel;
};

// Indexed by state - 1 (states 1 to 6; English input never reaches the table).
constexpr AutomatonRow automaton[] = {
    {JamoStep::start_initial, JamoStep::start_vowel},        // 1 empty
    {JamoStep::start_initial, JamoStep::add_vowel},          // 2 initial
    {JamoStep::add_final, JamoStep::combine_vowel},          // 3 vowel
    {JamoStep::add_final, JamoStep::start_vowel},            // 4 compound vowel
    {JamoStep::combine_final, JamoStep::move_final},         // 5 final
    {JamoStep::start_initial, JamoStep::move_second_final},  // 6 compound final
};
static_assert(std::size(automaton) == 6, "one row for each of the states 1 to 6");

bool never_final(uint8_t consonant) {
  return consonant == CONSONANT_SSANG_DIGEUT || consonant == CONSONANT_SSANG_BIEUP ||
         consonant == CONSONANT_SSANG_JIEUT;
}

// Whether the step begins a new syllable, which needs a new cell.
bool starts_syllable(const LineEditor& e, JamoStep step, uint8_t jamo) {
  switch (step) {
    case JamoStep::add_vowel: return false;
    case JamoStep::add_final: return never_final(jamo);
    case JamoStep::combine_vowel: return !vowels_combine(e.vowel_1, jamo);
    case JamoStep::combine_final: return !finals_combine(e.final_1, jamo);
    default: return true;
  }
}

// The syllable under composition, if any, is stored and a new one begun.
void begin_next_syllable(LineEditor& e, uint8_t* buffer, PixelBuffer cell, uint16_t y, uint8_t initial,
                         uint8_t vowel) {
  if (e.state >= LINE_STATE_INITIAL) commit(e, buffer);
  start_syllable(e, cell, y, initial, vowel);
  e.state = vowel != 0 ? LINE_STATE_VOWEL : LINE_STATE_INITIAL;
}

// A final consonant moves on to a new syllable with the vowel: the old syllable is drawn and
// stored without it.
void move_consonant_on(LineEditor& e, uint8_t* buffer, PixelBuffer cell, uint16_t y, uint8_t consonant,
                       uint8_t vowel) {
  redraw(e, y);
  commit(e, buffer);
  start_syllable(e, cell, y, consonant, vowel);
  e.state = LINE_STATE_VOWEL;
}

// One jamo (a consonant index, or a vowel index with is_vowel), then the syllable redrawn.
void apply_jamo(LineEditor& e, uint8_t* buffer, uint16_t y, uint8_t jamo, bool is_vowel) {
  const AutomatonRow& row = automaton[e.state - LINE_STATE_EMPTY];
  const JamoStep step = is_vowel ? row.vowel : row.consonant;
  PixelBuffer cell = nullptr;
  if (starts_syllable(e, step, jamo)) {
    cell = allocate_cell(e);
    if (cell == nullptr) return;
  }
  const uint8_t consonant = is_vowel ? 0 : jamo;
  const uint8_t vowel = is_vowel ? jamo : 0;

  switch (step) {
    case JamoStep::start_initial:
    case JamoStep::start_vowel:
      begin_next_syllable(e, buffer, cell, y, consonant, vowel);
      break;
    case JamoStep::add_vowel:
      e.vowel_1 = vowel;
      e.state = LINE_STATE_VOWEL;
      break;
    case JamoStep::add_final:
      if (cell != nullptr) {
        begin_next_syllable(e, buffer, cell, y, consonant, 0);
      } else {
        e.final_1 = consonant;
        e.state = LINE_STATE_FINAL;
      }
      break;
    case JamoStep::combine_vowel:
      if (cell != nullptr) {
        begin_next_syllable(e, buffer, cell, y, 0, vowel);
      } else {
        e.vowel_2 = vowel;
        e.state = LINE_STATE_COMPOUND_VOWEL;
      }
      break;
    case JamoStep::combine_final:
      if (cell != nullptr) {
        begin_next_syllable(e, buffer, cell, y, consonant, 0);
      } else {
        e.final_2 = consonant;
        e.state = LINE_STATE_COMPOUND_FINAL;
      }
      break;
    case JamoStep::move_final: {
      const uint8_t moved = e.final_1;
      e.final_1 = 0;
      move_consonant_on(e, buffer, cell, y, moved, vowel);
      break;
    }
    case JamoStep::move_second_final: {
      const uint8_t moved = e.final_2;
      e.final_2 = 0;
      move_consonant_on(e, buffer, cell, y, moved, vowel);
      break;
    }
  }
  redraw(e, y);
}

// ---- Keys ---------------------------------------------------------------------------------------

uint8_t advance_of(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? current_fonts.ascii_capital_width : current_fonts.ascii_glyph_width;
}

// Stores and draws one ASCII character in a new cell; in Hangul input the syllable under
// composition is stored first.
void type_ascii(LineEditor& e, uint8_t* buffer, uint16_t y, uint8_t c) {
  PixelBuffer cell = allocate_cell(e);
  if (cell == nullptr) return;
  if (e.state >= LINE_STATE_INITIAL) {
    commit(e, buffer);
    e.state = LINE_STATE_EMPTY;
  }
  buffer[e.length] = c;
  e.length = static_cast<uint8_t>(e.length + 1);
  push_cell(e, cell, y);
  draw_ascii_glyph(e.pen_x, y, c);
  e.pen_x = static_cast<uint16_t>(e.pen_x + advance_of(c));
}

void type_key(LineEditor& e, uint8_t* buffer, uint16_t y, uint8_t key) {
  const uint8_t c = ascii_key_table[key];
  if (!hangul_input) {
    if (c != NO_CHARACTER) type_ascii(e, buffer, y, c);
    return;
  }
  const uint8_t jamo = jamo_key_table[key];
  if (jamo == NO_JAMO) return;
  if (jamo == TAKE_ASCII) {
    if (c != NO_CHARACTER) type_ascii(e, buffer, y, c);
  } else if (jamo <= LAST_CONSONANT_JAMO) {
    apply_jamo(e, buffer, y, jamo, false);
  } else if (jamo > VOWEL_JAMO_BASE && jamo <= LAST_VOWEL_JAMO) {
    apply_jamo(e, buffer, y, static_cast<uint8_t>(jamo - VOWEL_JAMO_BASE), true);
  }
}

// Removes the last stored character: its bytes, and its cell put back on the screen. The line is
// walked from the start, since only a character's first byte tells one byte from two.
void remove_last_character(LineEditor& e, const uint8_t* buffer, uint16_t y) {
  if (e.length == 0 || e.cell_count == 0) return;
  uint8_t last = 0;
  for (uint16_t i = 0; i < e.length; i = static_cast<uint16_t>(i + ((buffer[i] & 0x80) ? 2 : 1))) {
    last = static_cast<uint8_t>(i);
  }
  const bool two_bytes = (buffer[last] & 0x80) != 0;
  const uint8_t advance = two_bytes ? current_fonts.hangul_glyph_width : advance_of(buffer[last]);
  e.pen_x = static_cast<uint16_t>(e.pen_x - advance);
  restore_top_cell(e, y);
  e.length = static_cast<uint8_t>(e.length - (two_bytes ? 2 : 1));
  pop_cell(e);
}

// Takes back the last jamo of the syllable under composition; with none, the last character.
void backspace(LineEditor& e, const uint8_t* buffer, uint16_t y) {
  switch (e.state) {
    case LINE_STATE_ENGLISH:
    case LINE_STATE_EMPTY:
      remove_last_character(e, buffer, y);
      return;
    case LINE_STATE_INITIAL:
      e.initial = 0;
      e.state = LINE_STATE_EMPTY;
      break;
    case LINE_STATE_VOWEL:
      e.vowel_1 = 0;
      e.state = LINE_STATE_INITIAL;
      break;
    case LINE_STATE_COMPOUND_VOWEL:
      if (e.vowel_2 != 0) {
        e.vowel_2 = 0;
        e.state = LINE_STATE_VOWEL;
      } else {
        e.vowel_1 = 0;
        e.state = LINE_STATE_INITIAL;
      }
      break;
    case LINE_STATE_FINAL:
      // Always state 4, also for a simple vowel, so a following vowel starts a new syllable.
      e.final_1 = 0;
      e.state = LINE_STATE_COMPOUND_VOWEL;
      break;
    case LINE_STATE_COMPOUND_FINAL:
      e.final_2 = 0;
      e.state = LINE_STATE_FINAL;
      break;
    default:
      return;
  }
  if (e.state == LINE_STATE_INITIAL && e.initial == 0) e.state = LINE_STATE_EMPTY;
  redraw(e, y);
  if (e.state == LINE_STATE_EMPTY) pop_cell(e);
}

void switch_input_mode(LineEditor& e, uint8_t* buffer) {
  if (hangul_input) {
    if (e.state >= LINE_STATE_INITIAL) commit(e, buffer);
    hangul_input = 0;
    e.state = LINE_STATE_ENGLISH;
  } else {
    hangul_input = 1;
    e.state = LINE_STATE_EMPTY;
  }
  update_mode_indicator(0);
}

// Blinks the caret until a key comes, letting interrupts in between polls.
uint8_t wait_for_key(uint16_t pen_x, uint16_t y) {
  for (;;) {
    blink_caret(CARET_BLINK, pen_x, y);
    const uint8_t key = poll_key();
    if (key != 0) return key;
    pc::idle();
  }
}

// The caret off, every cell image freed, the box gone.
void finish_line(LineEditor& e, uint16_t y) {
  blink_caret(CARET_HIDE, e.pen_x, y);
  free_cells(e);
  update_mode_indicator(1);
}

}  // namespace

uint16_t stored_line_length(const uint8_t* line) {
  uint16_t length = 0;
  while (line[length] != 0) length = static_cast<uint16_t>(length + ((line[length] & 0x80) ? 2 : 1));
  return length;
}

void edit_line(uint8_t* buffer, uint16_t x, uint16_t y, uint8_t max_length) {
  max_length = std::min(max_length, LINE_LENGTH_LIMIT);
  update_baseline_offsets();
  LineEditor e;
  e.pen_x = x;
  e.cell_width = std::max({current_fonts.hangul_glyph_width, current_fonts.ascii_glyph_width,
                           current_fonts.ascii_capital_width});
  e.cell_height = std::max({current_fonts.hangul_glyph_height, current_fonts.ascii_glyph_height,
                            current_fonts.ascii_capital_height});
  e.state = hangul_input ? LINE_STATE_EMPTY : LINE_STATE_ENGLISH;
  update_mode_indicator(1);

  for (;;) {
    const uint8_t key = wait_for_key(e.pen_x, y);
    switch (key) {
      case KEY_ENTER:
        if (e.state >= LINE_STATE_INITIAL) commit(e, buffer);
        buffer[e.length] = 0;
        finish_line(e, y);
        return;
      case KEY_ESCAPE:
        buffer[0] = 0;
        finish_line(e, y);
        return;
      case KEY_BACKSPACE:
        backspace(e, buffer, y);
        break;
      case KEY_SHIFT_SPACE:
        switch_input_mode(e, buffer);
        break;
      default:
        if (e.length < max_length) type_key(e, buffer, y, key);
        break;
    }
  }
}
