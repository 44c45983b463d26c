// The two text pages: outlined and shadowed text over the sky, and KS C 5601 strings.
#include <iterator>

#include "app/sky_picture.h"
#include "display/graphics_state.h"
#include "display/screen.h"
#include "input/keyboard.h"
#include "playground/page_screen.h"
#include "playground/pages.h"
#include "text/strings.h"
#include "text/text_effects.h"

namespace {

// Johab strings.
constexpr const char* OUTLINED_KOREAN =  // 한글 외곽선 글자
    "\xD0\x65\x8B\x69 \xB6\x41\x89\xC2\xAC\xE5 \x8B\x69\xB8\x61";
// A hex escape runs on over following hex digits, so a digit or a letter A to F straight after one
// would be swallowed; begin a new literal there.
constexpr const char* SHADOW_KOREAN =  // 그림자 글자
    "\x8B\x61\x9F\xB1\xB8\x61 \x8B\x69\xB8\x61";
constexpr const char* GLOWING_BORDER =  // 빛나는 테두리
    "\xA7\xB9\x90\x61\x93\x65 \xC9\x41\x96\x81\x9F\xA1";

// KS C 5601 strings.
constexpr const char* KSC_GREETING =  // 안녕하세요!
    "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4!";
constexpr const char* KSC_NAME =  // KS C 5601 완성형 한글
    "KS C 5601 \xBF\xCF\xBC\xBA\xC7\xFC \xC7\xD1\xB1\xDB";
constexpr const char* KSC_ALPHABET =  // 가나다라마바사 아자차카타파하
    "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6\xB9\xD9\xBB\xE7 "
    "\xBE\xC6\xC0\xDA\xC2\xF7\xC4\xAB\xC5\xB8\xC6\xC4\xC7\xCF";
constexpr const char* KSC_PANGRAM =  // 다람쥐 헌 쳇바퀴에 타고파
    "\xB4\xD9\xB6\xF7\xC1\xE3 \xC7\xE5 \xC3\xC2\xB9\xD9\xC4\xFB\xBF\xA1 \xC5\xB8\xB0\xED\xC6\xC4";

// Other keys are read and dropped. Waiting for the release as well keeps a held Escape from
// reaching the menu, where it would end the playground.
void wait_for_escape() {
  while (wait_for_key() != KEY_ESCAPE) {
  }
  wait_for_release(KEY_ESCAPE);
}

// The colour travels through graphics_state, since draw_ksc_string has no parameter for it. The
// text must be KS C 5601: the Johab strings above use other byte pairs for the same syllables.
void draw_ksc(uint16_t x, uint16_t y, const char* text, uint8_t colour) {
  const uint8_t saved = graphics_state.colour;
  graphics_state.colour = colour;
  draw_ksc_string(x, y, text);
  graphics_state.colour = saved;
}

void draw_outlined(uint16_t x, uint16_t y, const char* text) { draw_outlined_text(x, y, text); }

void draw_shadowed(uint16_t x, uint16_t y, const char* text, uint8_t colour) {
  const uint8_t saved = graphics_state.colour;
  graphics_state.colour = colour;
  draw_shadow_text(x, y, text);
  graphics_state.colour = saved;
}

}  // namespace

// Draws over the sky picture instead of calling draw_page, and writes no palette, relying on the
// sky palette that draw_menu wrote. The font selection persists from call to call, so it is
// switched before each group of lines; without the file font the headings come out in the built-in
// one at the same rows.
void run_outlined_text_page() {
  put_screen_image(sky_picture);
  use_large_font();
  draw_outlined(16, 12, "Outlined Text");
  use_small_font();
  draw_shadowed(16, 56, "draw_outlined_text marks only the edges of the glyphs: light above and", TEXT_COLOUR);
  draw_shadowed(16, 72, "left, dark below and right; the sky shows through the strokes.", TEXT_COLOUR);
  use_large_font();
  draw_outlined(16, 110, OUTLINED_KOREAN);
  draw_outlined(16, 170, "Loupe 1994");
  use_small_font();
  draw_outlined(16, 230, "The built-in font, outlined: ABC abc 123");
  draw_outlined(16, 254, GLOWING_BORDER);
  use_large_font();
  draw_shadowed(16, 300, "Shadow Text", TITLE_COLOUR);
  draw_shadowed(16, 350, SHADOW_KOREAN, TEXT_COLOUR);
  use_small_font();
  draw_shadowed(16, 410, "draw_shadow_text: the text in colour 23 one pixel down and right first.", TEXT_COLOUR);
  draw_shadowed(16, 448, "Esc: back to the menu", TITLE_COLOUR);
  wait_for_escape();
}

void run_ksc_page() {
  const char* const help[] = {
      "draw_ksc_string: KS C 5601 syllables (rows B0..C8) mixed with ASCII",
      "Esc: back to the menu",
  };
  // The two help lines make y 96, so the small-font strings stand at 120, 144, 168 and 192, the
  // second label at 224 and the large strings at 248, 288 and 328.
  uint16_t y = draw_page("KS C 5601 text", help, static_cast<int>(std::size(help)));
  draw_text(16, y, "With the built-in 8 x 16 ASCII font:", HELP_COLOUR);
  y = static_cast<uint16_t>(y + 24);
  use_small_font();
  for (const char* text : {KSC_GREETING, KSC_NAME, KSC_ALPHABET, KSC_PANGRAM}) {
    draw_ksc(32, y, text, TEXT_COLOUR);
    y = static_cast<uint16_t>(y + 24);
  }
  y = static_cast<uint16_t>(y + 8);
  draw_text(16, y, "With the 16 x 32 font of data.fnt (a mixed line keeps one bottom line):", HELP_COLOUR);
  y = static_cast<uint16_t>(y + 24);
  // Switched after the label is drawn, so that the label stays in the small font.
  use_large_font();
  for (const char* text : {KSC_GREETING, KSC_NAME, KSC_PANGRAM}) {
    draw_ksc(32, y, text, TITLE_COLOUR);
    // Forty rows leave 8 free under glyphs 32 rows high.
    y = static_cast<uint16_t>(y + 40);
  }
  use_small_font();
  wait_for_escape();
}
