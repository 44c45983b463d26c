// The 14 built-in pointer shapes, drawn as character art so that each one can be read here.
//
// The pointer is shown over the exit dialog, so its colours are entries of the dialog's sky
// palette: 23 dark grey for outlines, 19 white, 20 light grey, 22 mid grey and 11 yellow (the
// dialog's own colours), and for the coloured shapes 9 light blue and 12 light red (the standard
// VGA colours that palette keeps). '.' is transparent.
#include <array>
#include <string_view>

#include "input/mouse.h"

namespace {
constexpr uint8_t OUTLINE = 23;
constexpr uint8_t WHITE = 19;
constexpr uint8_t LIGHT_GREY = 20;
constexpr uint8_t MID_GREY = 22;
constexpr uint8_t YELLOW = 11;
constexpr uint8_t LIGHT_BLUE = 9;
constexpr uint8_t LIGHT_RED = 12;

// Not constexpr: reaching it while a shape is built stops the compilation.
uint8_t invalid_shape_art() { return 0; }

consteval uint8_t art_colour(char c) {
  switch (c) {
    case '.': return 0;
    case 'X': return OUTLINE;
    case 'o': return WHITE;
    case 'g': return LIGHT_GREY;
    case 'm': return MID_GREY;
    case 'y': return YELLOW;
    case 'b': return LIGHT_BLUE;
    case 'r': return LIGHT_RED;
    default: return invalid_shape_art();
  }
}

consteval CursorShape shape(uint8_t hot_column, uint8_t hot_row, std::array<std::string_view, 16> rows) {
  CursorShape result{};
  result.hot_column = hot_column;
  result.hot_row = hot_row;
  for (std::size_t row = 0; row < 16; ++row) {
    if (rows[row].size() != 16) invalid_shape_art();
    for (std::size_t column = 0; column < 16; ++column) {
      result.pixels[row * 16 + column] = art_colour(rows[row][column]);
    }
  }
  return result;
}
}  // namespace

const CursorShape cursor_shapes[CURSOR_SHAPE_COUNT] = {
    // 0: arrow pointing to the upper left
    shape(0, 0, {
        "X...............",
        "XX..............",
        "XoX.............",
        "XooX............",
        "XoooX...........",
        "XooooX..........",
        "XoooooX.........",
        "XooooooX........",
        "XoooooooX.......",
        "XooooooooX......",
        "XoooooXXXXX.....",
        "XooXooX.........",
        "XoX.XooX........",
        "XX..XooX........",
        ".....XooX.......",
        "......XX........",
    }),
    // 1: cross-hair
    shape(8, 7, {
        ".......XoX......",
        ".......XoX......",
        ".......XoX......",
        ".......XoX......",
        ".......XoX......",
        ".......XXX......",
        "XXXXXXX...XXXXXX",
        "ooooooX.o.Xooooo",
        "XXXXXXX...XXXXXX",
        ".......XXX......",
        ".......XoX......",
        ".......XoX......",
        ".......XoX......",
        ".......XoX......",
        ".......XoX......",
        ".......XoX......",
    }),
    // 2: open hand
    shape(8, 8, {
        "......XX........",
        "...XXXooXXX.....",
        "..XooXooXooX....",
        "..XooXooXooXXX..",
        "..XooXooXooXooX.",
        "..XooXooXooXooX.",
        "..XooXooXooXooX.",
        ".XXoooooooooooX.",
        "XooXooooooooooX.",
        "XoooXoooooooooX.",
        ".XooooooooooooX.",
        "..XoooooooooooX.",
        "..XoooooooooooX.",
        "...XoooooooooX..",
        "....XoooooooX...",
        "....XXXXXXXXX...",
    }),
    // 3: hand with the index finger pointing up
    shape(7, 0, {
        ".......XX.......",
        "......XooX......",
        "......XooX......",
        "......XooX......",
        "......XooXXX....",
        "......XooXooXXX.",
        "..XX..XooXooXooX",
        ".XooX.XooXooXooX",
        ".XoooXXooooooooX",
        ".XoooooooooooooX",
        "..XooooooooooooX",
        "..XooooooooooooX",
        "...XoooooooooooX",
        "....XoooooooooX.",
        ".....XoooooooX..",
        ".....XXXXXXXXX..",
    }),
    // 4: hourglass, sand all in the upper half
    shape(8, 8, {
        ".XXXXXXXXXXXXXX.",
        ".XmmmmmmmmmmmmX.",
        ".XXXXXXXXXXXXXX.",
        "..XyyyyyyyyyyX..",
        "...XyyyyyyyyX...",
        "....XyyyyyyX....",
        ".....XyyyyX.....",
        "......XyyX......",
        "......XooX......",
        ".....XooooX.....",
        "....XooooooX....",
        "...XooooooooX...",
        "..XooooooooooX..",
        ".XXXXXXXXXXXXXX.",
        ".XmmmmmmmmmmmmX.",
        ".XXXXXXXXXXXXXX.",
    }),
    // 5: hourglass, sand running down
    shape(8, 8, {
        ".XXXXXXXXXXXXXX.",
        ".XmmmmmmmmmmmmX.",
        ".XXXXXXXXXXXXXX.",
        "..XooooooooooX..",
        "...XooooooooX...",
        "....XyyyyyyX....",
        ".....XyyyyX.....",
        "......XyyX......",
        "......XyyX......",
        ".....XoyyoX.....",
        "....XooyyooX....",
        "...XooooooooX...",
        "..XyyyyyyyyyyX..",
        ".XXXXXXXXXXXXXX.",
        ".XmmmmmmmmmmmmX.",
        ".XXXXXXXXXXXXXX.",
    }),
    // 6: hourglass, sand mostly below
    shape(8, 8, {
        ".XXXXXXXXXXXXXX.",
        ".XmmmmmmmmmmmmX.",
        ".XXXXXXXXXXXXXX.",
        "..XooooooooooX..",
        "...XooooooooX...",
        "....XooooooX....",
        ".....XooooX.....",
        "......XyyX......",
        "......XyyX......",
        ".....XoyyoX.....",
        "....XyyyyyyX....",
        "...XyyyyyyyyX...",
        "..XyyyyyyyyyyX..",
        ".XXXXXXXXXXXXXX.",
        ".XmmmmmmmmmmmmX.",
        ".XXXXXXXXXXXXXX.",
    }),
    // 7: hourglass, sand all in the lower half
    shape(8, 8, {
        ".XXXXXXXXXXXXXX.",
        ".XmmmmmmmmmmmmX.",
        ".XXXXXXXXXXXXXX.",
        "..XooooooooooX..",
        "...XooooooooX...",
        "....XooooooX....",
        ".....XooooX.....",
        "......XooX......",
        "......XyyX......",
        ".....XyyyyX.....",
        "....XyyyyyyX....",
        "...XyyyyyyyyX...",
        "..XyyyyyyyyyyX..",
        ".XXXXXXXXXXXXXX.",
        ".XmmmmmmmmmmmmX.",
        ".XXXXXXXXXXXXXX.",
    }),
    // 8: a figure facing left, the tip of its stick on the left edge
    shape(0, 11, {
        "..........XXX...",
        ".........XoooX..",
        "........XoXoooX.",
        ".......XooooooX.",
        "........XXoooX..",
        ".........XooX...",
        "........XooooX..",
        ".......XooooooX.",
        "......XooXooooX.",
        ".....XooXXooooX.",
        "....XooX.XooooX.",
        "XXXXooX..XooooX.",
        "....XX...XooooX.",
        ".........XoXXoX.",
        ".........XoXXoX.",
        "........XXX.XXX.",
    }),
    // 9: a spray of coloured dots from the upper-left corner
    shape(0, 0, {
        "yo.b..o....r....",
        "ob.y..b.........",
        ".y.o.r...y......",
        "b.o...y.....o...",
        "..r.y....b......",
        "...o..r.........",
        "o...b...o....y..",
        "..y....y........",
        "....o.....r.....",
        ".b....b.........",
        "...r.......o....",
        "......y.........",
        "..o.........b...",
        "........r.......",
        "....y...........",
        "..........o.....",
    }),
    // 10: pencil pointing to the upper left
    shape(0, 0, {
        "XXX.............",
        "XXgX............",
        "XgggX...........",
        ".XggyX..........",
        "..XyyyX.........",
        "...XyyyX........",
        "....XyyyX.......",
        ".....XyyyX......",
        "......XyyyX.....",
        ".......XyyyX....",
        "........XyyyX...",
        ".........XyymX..",
        "..........XmmoX.",
        "...........XoooX",
        "............XooX",
        ".............XXX",
    }),
    // 11: pen over a rectangle outline
    shape(0, 0, {
        "XX..............",
        "XgX.............",
        ".XbX............",
        "..XbX...........",
        "...XbX..........",
        "....XbX.........",
        "...XXXbXXXXXXXXX",
        "...X..XbX......X",
        "...X...XbX.....X",
        "...X....XX.....X",
        "...X...........X",
        "...X...........X",
        "...X...........X",
        "...X...........X",
        "...X...........X",
        "...XXXXXXXXXXXXX",
    }),
    // 12: a many-coloured tool with sparkles at the upper left
    shape(0, 0, {
        "y.o...r.........",
        "..o..ryr........",
        "ooyoo.r.........",
        "..oXXX..........",
        "..oXbbX.o.......",
        ".y.XbbbX........",
        "yby.XbbrX.......",
        ".y...XrrrX......",
        "....o.XrrrX.....",
        ".......XryyX....",
        "........XyyyX...",
        ".........XyyoX..",
        "..........XoooX.",
        "...........XoooX",
        "............XogX",
        ".............XXX",
    }),
    // 13: text I-beam
    shape(0, 0, {
        "XXXXXXX.........",
        "XoooooX.........",
        "XXXoXXX.........",
        "..XoX...........",
        "..XoX...........",
        "..XoX...........",
        "..XoX...........",
        "..XoX...........",
        "..XoX...........",
        "..XoX...........",
        "..XoX...........",
        "..XoX...........",
        "..XoX...........",
        "XXXoXXX.........",
        "XoooooX.........",
        "XXXXXXX.........",
    }),
};
