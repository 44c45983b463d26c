// The two pictures of the input-mode box, drawn here as character art: '.' is transparent,
// 'h' a pixel of the Hangul label, '#' a pixel of the Latin word. Every inked pixel casts a
// one-pixel shadow down and to the right, added when the images are built.
#include "editor/mode_images.h"

#include <cstddef>

namespace {

// All three colours must stay nonzero, because 0 is the transparent index and a stroke or shadow
// given that value would vanish from the box.
constexpr uint8_t HANGUL_LABEL_COLOUR = 14;  // yellow
constexpr uint8_t LATIN_WORD_COLOUR = 15;    // white
constexpr uint8_t SHADOW_COLOUR = 8;         // dark grey, a shade below the box's grey face

using ModeArt = const char[MODE_IMAGE_HEIGHT][MODE_IMAGE_WIDTH + 1];

// The Hangul label "han-geul" followed by "Korean".
constexpr ModeArt hangul_art = {
    "................................................................................................",
    "................hh.....h.....hhhhhhhhhhh........................................................",
    ".............hhhhhhhh..h...............h........................................................",
    ".......................h...............h.........#...#..........................................",
    "...............hhhh....hhh.............h.........#...#..........................................",
    "..............h....h...h.........................#..#...###..#.##...###...###..#.##.............",
    "..............h....h...h....hhhhhhhhhhhhhh.......#.#...#...#.##..#.#...#.....#.##..#............",
    "...............hhhh....h.........................##....#...#.#.....#...#.....#.#...#............",
    ".......................h.....hhhhhhhhhhh.........#.#...#...#.#.....#####..####.#...#............",
    ".......................................h.........#..#..#...#.#.....#.....#...#.#...#............",
    "..............h........................h.........#...#.#...#.#.....#...#.#...#.#...#............",
    "..............h..............hhhhhhhhhhh.........#...#..###..#......###...####.#...#............",
    "..............h..............h..................................................................",
    "..............h..............h..................................................................",
    "..............hhhhhhhhhhh....hhhhhhhhhhh........................................................",
    "................................................................................................",
};

// "English" followed by the Hangul label "yeong-mun" (English letters).
constexpr ModeArt english_art = {
    "................................................................................................",
    "..................................................................h......hhhhhhhhhh.............",
    "..........................................................hhh.....h......h........h.............",
    "...........#####.............##............#.............h...h..hhh......h........h.............",
    "...........#..................#...#........#............h.....h...h......h........h.............",
    "...........#.....#.##...####..#.......####.#.##.........h.....h...h......hhhhhhhhhh.............",
    "...........#.....##..#.#...#..#..##..#.....##..#.........h...h..hhh.............................",
    "...........####..#...#.#...#..#...#..#.....#...#..........hhh.....h....hhhhhhhhhhhhhh...........",
    "...........#.....#...#.#...#..#...#...###..#...#..................h...........h.................",
    "...........#.....#...#.#...#..#...#......#.#...#..............................h.................",
    "...........#.....#...#.#...#..#...#......#.#...#............hhhh................................",
    "...........#####.#...#..####.###.###.####..#...#...........h....h........h......................",
    "...........................#...............................h....h........h......................",
    "........................###................................h....h........h......................",
    "............................................................hhhh.........hhhhhhhhhhh............",
    "................................................................................................",
};

// Only the lower bounds are tested, since build() asks about the neighbour up and to the left,
// which can fall to -1 but never past the far edges. The bounds come before the array read, so row
// 0 and column 0 count as having no ink beyond them.
constexpr bool inked(ModeArt& art, int x, int y) {
  return x >= 0 && y >= 0 && art[y][x] != '.';
}

// Turns one drawing into palette indices, row by row. The neighbour test reads the drawing and not
// the finished pixels, so a shadow never casts a shadow of its own.
constexpr ModeImage build(ModeArt& art) {
  ModeImage image{};
  for (int y = 0; y < MODE_IMAGE_HEIGHT; ++y) {
    for (int x = 0; x < MODE_IMAGE_WIDTH; ++x) {
      uint8_t pixel = 0;
      // Ink is tested before shadow, so strokes stay whole where they touch. In hangul_art the
      // pixel at x 17, y 2 is 'h' and has ink up and to the left at x 16, y 1, yet it gets 14 and
      // not 8.
      if (art[y][x] == 'h') {
        pixel = HANGUL_LABEL_COLOUR;
      } else if (art[y][x] == '#') {
        pixel = LATIN_WORD_COLOUR;
      } else if (inked(art, x - 1, y - 1)) {
        // Ink in the last row or column would lose its shadow off the edge. Both drawings leave
        // row 15 empty, so the strokes in row 14 still have room for theirs.
        pixel = SHADOW_COLOUR;
      }
      // Example: the 'h' at x 23, y 1 of hangul_art shades the empty x 24, y 2, so pixels[2 * 96 +
      // 24], which is pixels[216], becomes 8.
      image.pixels[static_cast<std::size_t>(y * MODE_IMAGE_WIDTH + x)] = pixel;
    }
  }
  return image;
}

// Every row must be exactly one image row wide and drawn with the three known characters only.
constexpr bool well_formed(ModeArt& art) {
  for (int y = 0; y < MODE_IMAGE_HEIGHT; ++y) {
    if (art[y][MODE_IMAGE_WIDTH] != '\0') return false;
    for (int x = 0; x < MODE_IMAGE_WIDTH; ++x) {
      const char c = art[y][x];
      // This also catches a row drawn too short: the language fills the rest of the array with
      // '\0', so a row of 95 characters fails here at x 95. An unknown character must not reach
      // build(), where it would get no ink colour yet still cast a shadow, as inked() accepts
      // anything but '.'.
      if (c != '.' && c != 'h' && c != '#') return false;
    }
  }
  return true;
}
// Checked while compiling, so a slip in redrawing a picture stops the build instead of showing on
// screen.
static_assert(well_formed(hangul_art));
static_assert(well_formed(english_art));

}  // namespace

// constinit makes the compiler do the whole conversion, so the images are ready before any
// start-up code runs. The extern declarations in the header give these const objects external
// linkage; without them they would be private to this file.
constinit const ModeImage hangul_mode_image = build(hangul_art);
constinit const ModeImage english_mode_image = build(english_art);
