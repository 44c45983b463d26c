// The large ASCII font of the demonstration, read from "data.fnt".
//
// The file holds a three-block ASCII font without header: 16x32 glyphs for '!'..'@' and '['..'~'
// and 32x32 capitals, 7,680 bytes.
#pragma once

#include <cstdint>

constexpr uint32_t FILE_FONT_BYTES = 7680;
// The longest file taken as a font (bytes after the glyphs are read and unused): a longer one is
// no font file, and copying it whole could take all of memory.
constexpr uint32_t FILE_FONT_MOST_BYTES = 65536;

// The copy of "data.fnt" in memory; main frees it with pc::mem_free at the very end of the run.
// Null until load_file_font has succeeded.
extern uint8_t* file_font_buffer;

// Reads "data.fnt" from the current directory, registers it as an ASCII font (16x32, capitals
// 32x32) and selects it: 1 when it has become current. A file that is missing, cannot be read or
// is shorter than the font's layout, is longer than FILE_FONT_MOST_BYTES, or is not a regular
// file (a named pipe is refused at once, not waited on) registers nothing and leaves no buffer (result 0), so the
// ASCII font current before the call stays current.
int load_file_font();
