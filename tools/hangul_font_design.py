"""The design of the built-in 16x16 jamo font: every jamo drawn as strokes in the box that its
glyph set gives it.

The font has 10 initial sets, 4 medial sets and 4 final sets (see text/johab_tables.h for which set
a jamo takes in which syllable). Each set is drawn for one context:

  initial 0  beside a vertical vowel, no final      initial 5  the same with a final
  initial 1  above ㅗ ㅛ ㅡ, no final                 initial 6  the same with a final
  initial 2  above ㅜ ㅠ, no final                   initial 7  the same with a final
  initial 3  above ㅘ ㅙ ㅚ ㅢ, no final              initial 8  the same with a final
  initial 4  above ㅝ ㅞ ㅟ, no final                initial 9  the same with a final
  medial 0/1 after ㄱ ㄲ ㅋ (or none) / after the other consonants, no final
  medial 2/3 the same with a final
  final 0    under ㅏ ㅐ ㅑ ㅒ ㅘ ㅙ                 final 1    under ㅓ ㅔ ㅕ ㅖ
  final 2    under ㅚ ㅝ ㅞ ㅟ ㅢ ㅣ                 final 3    under ㅗ ㅛ ㅜ ㅠ ㅡ

Glyphs are 16x16; column 0 and rows 0 and 15 stay blank so that neighbouring cells do not touch.
Vertical strokes are two pixels wide where the box has room for it, horizontal strokes one pixel.
Syllables with a final keep their upper part in rows 1..8 and the final in rows 10..14.

Used by make_hangul_font.py (which writes the C++ source) and the measuring and sample tools.
"""

SIZE = 16

INITIALS = "ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ"
MEDIALS = "ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ"
FINALS = "ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ"

# The halves of the double and compound consonants.
PARTS = {
    "ㄲ": "ㄱㄱ", "ㄸ": "ㄷㄷ", "ㅃ": "ㅂㅂ", "ㅆ": "ㅅㅅ", "ㅉ": "ㅈㅈ",
    "ㄳ": "ㄱㅅ", "ㄵ": "ㄴㅈ", "ㄶ": "ㄴㅎ", "ㄺ": "ㄹㄱ", "ㄻ": "ㄹㅁ", "ㄼ": "ㄹㅂ",
    "ㄽ": "ㄹㅅ", "ㄾ": "ㄹㅌ", "ㄿ": "ㄹㅍ", "ㅀ": "ㄹㅎ", "ㅄ": "ㅂㅅ",
}

# The set-choice rules (the same as the program's tables).
INITIAL_SET_WITHOUT_FINAL = [1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0]
INITIAL_SET_WITH_FINAL = [None, 5, 5, 5, 5, 5, 5, 5, 5, 6, 8, 8, 8, 6, 7, 9, 9, 9, 7, 6, 8, 5]
FINAL_SET_FOR_MEDIAL = [None, 0, 0, 0, 0, 1, 1, 1, 1, 3, 0, 0, 2, 3, 3, 2, 2, 2, 3, 3, 2, 2]
GLYPH_SET_BASE = [0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 222, 244, 266, 288, 316, 344, 372]


def medial_set(initial, has_final):
    after_k = initial in (0, 1, 2, 16)
    return (0 if after_k else 1) + (2 if has_final else 0)


class Glyph:
    """A 16x16 bitmap being drawn."""

    def __init__(self):
        self.px = [[0] * SIZE for _ in range(SIZE)]

    def dot(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = 1

    def h(self, x0, x1, y):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            self.dot(x, y)

    def v(self, x, y0, y1, width=1):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for dx in range(width):
                self.dot(x + dx, y)

    def line(self, x0, y0, x1, y1, width=1):
        """A straight stroke; steep strokes get `width` pixels across."""
        dx, dy = x1 - x0, y1 - y0
        steps = max(abs(dx), abs(dy), 1)
        for i in range(steps + 1):
            x = x0 + dx * i / steps
            y = y0 + dy * i / steps
            xi, yi = int(round(x + 1e-9)), int(round(y + 1e-9))
            for w in range(width):
                self.dot(xi + w, yi)

    def merge(self, other):
        for y in range(SIZE):
            for x in range(SIZE):
                if other.px[y][x]:
                    self.px[y][x] = 1

    def rows(self):
        return [row[:] for row in self.px]


# ---- Consonants ---------------------------------------------------------------------------------
# Each consonant is drawn into an inclusive box (x0, y0, x1, y1). `form` is "v" beside a vertical
# vowel (the ㄱ and ㅋ get their sweep), "h" above a horizontal or compound vowel, "f" as a final.
# `vw` is the width of vertical strokes.


def ellipse(g, x0, y0, x1, y1, vw):
    """An oval ring filling the box, one pixel thick at top and bottom and vw at the sides."""
    w, h = x1 - x0 + 1, y1 - y0 + 1
    cx, cy = x0 + (w - 1) / 2, y0 + (h - 1) / 2
    rx, ry = w / 2, h / 2
    side = vw if w >= 8 else 1
    inner_rx, inner_ry = rx - side, ry - 1

    def inside(x, y, a, b):
        return a > 0 and b > 0 and ((x - cx) / a) ** 2 + ((y - cy) / b) ** 2 <= 1.0

    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if inside(x, y, rx, ry) and not inside(x, y, inner_rx, inner_ry):
                g.dot(x, y)


def siot(g, x0, y0, x1, y1, vw, form):
    """ㅅ: a stem down from the top centre, then two legs out to the bottom corners."""
    w, h = x1 - x0 + 1, y1 - y0 + 1
    bold = w >= 6 and vw > 1
    stem_w = 2 if bold else 1
    stem_x = x0 + (w - stem_w) // 2
    stem = max(0, (h - 1) // 3 - (1 if form == "f" else 0))
    g.v(stem_x, y0, y0 + stem, stem_w)
    split = y0 + stem
    leg_w = 2 if bold else 1
    # The legs start under the stem's two columns and spread to the corners.
    g.line(stem_x - (1 if bold else 0), split + 1, x0, y1, leg_w)
    g.line(stem_x + (1 if bold else 0), split + 1, x1 - leg_w + 1, y1, leg_w)


def consonant(g, c, box, form, vw):
    x0, y0, x1, y1 = box
    w, h = x1 - x0 + 1, y1 - y0 + 1
    if c in PARTS:
        a, b = PARTS[c]
        # Double and compound consonants: two halves with one blank column between them. A half
        # too narrow for two-pixel strokes is drawn with one-pixel strokes.
        if c in "ㄲㄸㅃㅆㅉ":
            left_w = (w - 1) // 2
        elif a == "ㄹ":
            left_w = (w - 1) // 2 + (0 if b in "ㅁㅂㅌㅍ" else 1)
        else:
            left_w = (w - 1) // 2
        right_x0 = x0 + left_w + 1
        right_w = x1 - right_x0 + 1
        half_vw = vw if min(left_w, right_w) >= 5 else 1
        sub_form = "h" if form == "v" else form
        if c == "ㄲ" and form == "v":
            sub_form = "v"
        consonant(g, a, (x0, y0, x0 + left_w - 1, y1), sub_form, half_vw)
        consonant(g, b, (right_x0, y0, x1, y1), sub_form, half_vw)
        return
    xr = x1 - vw + 1  # left column of a right-hand vertical stroke
    ym = y0 + (h - 1) // 2
    xm = x0 + (w - 1) // 2
    if c == "ㄱ":
        g.h(x0, x1, y0)
        if form == "v" and h >= 6:
            bend = y0 + max(1, (h - 1) * 2 // 5)
            g.v(xr, y0, bend, vw)
            g.line(xr, bend + 1, x0 + max(0, w // 5), y1, vw)
        else:
            g.v(xr, y0, y1, vw)
    elif c == "ㅋ":
        g.h(x0, x1, y0)
        if form == "v" and h >= 6:
            bend = y0 + max(1, (h - 1) * 2 // 5)
            g.v(xr, y0, bend + 1, vw)
            g.h(x0, xr - 1, bend + 1)
            g.line(xr, bend + 2, x0 + max(0, w // 5), y1, vw)
        else:
            g.v(xr, y0, y1, vw)
            g.h(x0, xr - 1, ym)
    elif c == "ㄴ":
        g.v(x0, y0, y1, vw)
        g.h(x0, x1, y1)
    elif c == "ㄷ":
        g.h(x0, x1, y0)
        g.v(x0, y0, y1, vw)
        g.h(x0, x1, y1)
    elif c == "ㅌ":
        g.h(x0, x1, y0)
        g.v(x0, y0, y1, vw)
        g.h(x0, x1, ym)
        g.h(x0, x1, y1)
    elif c == "ㄹ":
        y_a = y0 + (h - 1) // 2
        g.h(x0, x1, y0)
        g.v(xr, y0, y_a, vw)
        g.h(x0, x1, y_a)
        g.v(x0, y_a, y1, vw)
        g.h(x0, x1, y1)
    elif c == "ㅁ":
        g.h(x0, x1, y0)
        g.h(x0, x1, y1)
        g.v(x0, y0, y1, vw)
        g.v(xr, y0, y1, vw)
    elif c == "ㅂ":
        g.v(x0, y0, y1, vw)
        g.v(xr, y0, y1, vw)
        g.h(x0, x1, y0 + (h - 1) // 2)
        g.h(x0, x1, y1)
    elif c == "ㅍ":
        g.h(x0, x1, y0)
        g.h(x0, x1, y1)
        inner = 1 if w >= 6 else 0
        g.v(x0 + inner + (1 if w >= 9 else 0), y0, y1, 1 if w < 8 else vw)
        g.v(x1 - inner - (1 if w >= 9 else 0) - (vw - 1 if w >= 8 else 0), y0, y1, 1 if w < 8 else vw)
    elif c == "ㅅ":
        siot(g, x0, y0, x1, y1, vw, form)
    elif c == "ㅈ":
        g.h(x0, x1, y0)
        siot(g, x0, y0 + 1, x1, y1, vw, form)
    elif c in "ㅊㅎ":
        # A short dash on top, the bar, then ㅅ or ㅇ; tall boxes leave a row between dash and bar.
        tick_w = max(2, (w + 1) // 2)
        tick_x = x0 + (w - tick_w) // 2
        g.h(tick_x, tick_x + tick_w - 1, y0)
        bar_y = y0 + (2 if h >= 9 else 1)
        g.h(x0, x1, bar_y)
        if c == "ㅊ":
            siot(g, x0, bar_y + 1, x1, y1, vw, form)
        else:
            inset = 1 if w >= 8 else 0
            ellipse(g, x0 + inset, bar_y + 1, x1 - inset, y1, vw)
    elif c == "ㅇ":
        ellipse(g, x0, y0, x1, y1, vw)
    else:
        raise ValueError(c)


# Boxes of the initial consonant in each initial set, by consonant width class. Consonants that
# need height (ㅊ ㅎ ㅈ ㅅ) get a slightly taller box in the tall contexts.
INITIAL_BOX = {
    0: (1, 3, 8, 12),
    1: (3, 2, 12, 8),
    2: (3, 1, 12, 6),
    3: (2, 1, 9, 7),
    4: (2, 1, 9, 6),
    5: (1, 1, 8, 7),
    6: (3, 1, 12, 5),
    7: (3, 1, 12, 5),
    8: (2, 1, 9, 5),
    9: (2, 1, 9, 5),
}


def initial_box(s, c):
    x0, y0, x1, y1 = INITIAL_BOX[s]
    if s == 0:
        # Beside a tall vowel the consonant stands in the middle of the cell's height; ㄱ keeps
        # rows 4..11, the taller consonants take a row more at each end.
        if c in "ㅊㅎㅈㅉㅅㅆ":
            return (x0, 3, x1, 12)
        return (x0, 4, x1, 11)
    return (x0, y0, x1, y1)


def initial_glyph(s, c, vw):
    g = Glyph()
    form = "v" if s in (0, 5) else "h"
    consonant(g, c, initial_box(s, c), form, vw)
    return g


# ---- Vowels -------------------------------------------------------------------------------------


def vowel_glyph(mset, vowel, vw):
    """The vowel in medial set mset (0/1 without a final, 2/3 with one)."""
    g = Glyph()
    with_final = mset >= 2
    after_k = mset in (0, 2)
    top, bottom = 1, (8 if with_final else 14)
    # Rows of a single bar on a vertical stroke and of the two bars of ㅑ ㅕ ㅒ ㅖ.
    bar = (4, 5) if with_final else (6, 7)
    bars = (2, 5) if with_final else (5, 9)
    vx = 11  # the long vertical stroke of ㅏ ㅑ ㅣ: columns 11..12

    def right_bars(x, rows, x_end):
        for y in rows:
            g.h(x, x_end, y)

    if vowel in "ㅏㅑ":
        g.v(vx, top, bottom, vw)
        if vowel == "ㅏ":
            right_bars(vx + vw, range(bar[0], bar[1] + 1) if not with_final else [bar[0]], 15)
        else:
            right_bars(vx + vw, bars, 15)
    elif vowel in "ㅓㅕ":
        x = 12
        g.v(x, top, bottom, vw)
        if vowel == "ㅓ":
            right_bars(10, range(bar[0], bar[1] + 1) if not with_final else [bar[0]], x - 1)
        else:
            right_bars(10, bars, x - 1)
    elif vowel in "ㅐㅒ":
        g.v(10, top, bottom - 1 if not with_final else bottom, 1)
        g.v(13, top, bottom, vw)
        if vowel == "ㅐ":
            right_bars(11, [bar[0] + (0 if with_final else 1)], 13)
        else:
            right_bars(11, bars, 13)
    elif vowel in "ㅔㅖ":
        g.v(11, top + 1, bottom - 1 if not with_final else bottom, 1)
        g.v(14, top, bottom, 1)
        if vowel == "ㅔ":
            right_bars(9, [bar[0] + (0 if with_final else 1)], 10)
        else:
            right_bars(9, bars, 10)
    elif vowel == "ㅣ":
        g.v(vx, top, bottom, vw)
    elif vowel in "ㅗㅛㅡ":
        y = 8 if with_final else 12
        if vowel == "ㅡ":
            y = 7 if with_final else 11
        g.h(1, 14, y)
        stub = (y - 2, y - 1)
        if vowel == "ㅗ":
            g.v(7, stub[0], stub[1], vw)
        elif vowel == "ㅛ":
            g.v(4, stub[0], stub[1], vw)
            g.v(10, stub[0], stub[1], vw)
    elif vowel in "ㅜㅠ":
        y = 7 if with_final else 8
        legs_end = 9 if with_final else 13
        g.h(1, 14, y)
        if vowel == "ㅜ":
            g.v(8 if after_k else 7, y + 1, legs_end, vw)
        else:
            g.v(4, y + 1, legs_end, vw)
            g.v(10, y + 1, legs_end, vw)
    elif vowel in "ㅘㅙㅚㅢ":
        y = 7 if with_final else 11
        right = 9
        if vowel in "ㅘㅚㅢ":
            g.v(12, top, bottom, vw)
        if vowel == "ㅘ":
            g.h(14, 15, bar[0] if with_final else 7)
            if not with_final:
                g.h(14, 15, 6)
        if vowel == "ㅙ":
            g.v(11, top, bottom, 1)
            g.v(14, top, bottom, 1)
            g.h(12, 13, bar[0] if with_final else 7)
            right = 9
        g.h(1, right, y)
        if vowel != "ㅢ":
            stub = (y - 2, y - 1) if not with_final else (y - 1, y - 1)
            g.v(5, stub[0], stub[1], vw)
    elif vowel in "ㅝㅞㅟ":
        y = 7 if with_final else 8
        legs_end = 8 if with_final else 12
        g.h(1, 9 if vowel != "ㅟ" else 10, y)
        g.v(5, y + 1, legs_end, vw)
        if vowel == "ㅝ":
            g.v(12, top, bottom, vw)
            g.h(9, 11, y + (1 if with_final else 2))
        elif vowel == "ㅞ":
            g.v(11, top, bottom, 1)
            g.v(14, top, bottom, 1)
            g.h(8, 10, y + (1 if with_final else 2))
        else:
            g.v(12, top, bottom, vw)
    else:
        raise ValueError(vowel)
    return g


# ---- Finals -------------------------------------------------------------------------------------

FINAL_BOX = {
    0: (2, 10, 11, 14),
    1: (2, 10, 11, 14),
    2: (2, 10, 11, 14),
    3: (3, 10, 12, 14),
}


def final_glyph(fset, c, vw):
    g = Glyph()
    x0, y0, x1, y1 = FINAL_BOX[fset]
    if c in PARTS:
        # Two consonants side by side take the cell's whole width.
        x0, x1 = 1, 13
    if c in "ㅎㅊ" and fset != 3:
        # These need a sixth row; above them lies only the blank row under the vowel.
        y0 -= 1
    consonant(g, c, (x0, y0, x1, y1), "f", vw)
    return g


# ---- The whole font -----------------------------------------------------------------------------


def build_font(vw=2):
    """The 400 glyphs as 16x16 bitmaps (lists of rows of 0/1), in glyph order."""
    glyphs = []
    for s in range(10):
        glyphs.append(Glyph().rows())
        for c in INITIALS:
            glyphs.append(initial_glyph(s, c, vw).rows())
    for m in range(4):
        glyphs.append(Glyph().rows())
        for v in MEDIALS:
            glyphs.append(vowel_glyph(m, v, vw).rows())
    for f in range(4):
        glyphs.append(Glyph().rows())
        for c in FINALS:
            glyphs.append(final_glyph(f, c, vw).rows())
    assert len(glyphs) == 400
    return glyphs


def syllable_glyph_indices(initial, medial, final):
    """The glyphs that compose a syllable of jamo indices (all in range), as the program picks them."""
    out = []
    has_final = final != 0
    s = INITIAL_SET_WITH_FINAL[medial] if has_final else INITIAL_SET_WITHOUT_FINAL[medial]
    if s is not None and GLYPH_SET_BASE[s] + initial != 0:
        out.append(GLYPH_SET_BASE[s] + initial)
    out.append(GLYPH_SET_BASE[10 + medial_set(initial, has_final)] + medial)
    if has_final and medial != 0:
        out.append(GLYPH_SET_BASE[14 + FINAL_SET_FOR_MEDIAL[medial]] + final)
    return out


def compose(font, initial, medial, final):
    cell = [[0] * SIZE for _ in range(SIZE)]
    for gi in syllable_glyph_indices(initial, medial, final):
        for y in range(SIZE):
            for x in range(SIZE):
                if font[gi][y][x]:
                    cell[y][x] = 1
    return cell


def jamo_of(syllable):
    """Jamo indices of a precomposed syllable (Unicode order equals the Johab order)."""
    n = ord(syllable) - 0xAC00
    return n // 588 + 1, (n % 588) // 28 + 1, n % 28


def compose_char(font, syllable):
    return compose(font, *jamo_of(syllable))
