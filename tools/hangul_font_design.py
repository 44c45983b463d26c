"""The design of the built-in 16x16 jamo font: every jamo drawn as one-pixel strokes in the place
that its glyph set gives it.

The font has 10 initial sets, 4 medial sets and 4 final sets (see text/johab_tables.h for which set
a jamo takes in which syllable). Each set is drawn for one syllable form:

  initial 0  beside a vertical vowel, no final      initial 5  the same with a final
  initial 1  above ㅗ ㅛ ㅡ, no final                 initial 6  the same with a final
  initial 2  above ㅜ ㅠ, no final                   initial 7  the same with a final
  initial 3  above ㅘ ㅙ ㅚ ㅢ, no final              initial 8  the same with a final
  initial 4  above ㅝ ㅞ ㅟ, no final                initial 9  the same with a final
  medial 0/1 after ㄱ ㄲ ㅋ (or none) / after the other consonants, no final
  medial 2/3 the same with a final
  final 0    under ㅏ ㅐ ㅑ ㅒ ㅘ ㅙ                 final 1    under ㅓ ㅔ ㅕ ㅖ
  final 2    under ㅚ ㅝ ㅞ ㅟ ㅢ ㅣ                 final 3    under ㅗ ㅛ ㅜ ㅠ ㅡ

The rules of the design:

  - every stroke is one pixel thick, so that the weight is even across the font;
  - columns 0, 14 and 15 and rows 0 and 15 stay blank: three blank columns between neighbouring
    syllables, a blank row between lines (with two, the reader takes a stem on column 14 for a
    part of the next syllable);
  - every syllable reaches row 14: vertical vowels run from row 1 to row 14, ㅗ ㅛ ㅡ alone lie on
    row 14 (in ㅘ ㅙ ㅚ ㅢ on row 12, nearer the consonant, the stem reaching row 14); with a final the upper part keeps to rows 1..8 and the final, as wide as the
    upper part, to rows 10..14;
  - the halves of a double or compound consonant keep a blank column between them, and the parts
    of a syllable a blank pixel, except that over a final the stub of ㅗ meets the consonant and
    the leg of ㅜ (also in ㅝ ㅞ ㅟ) the final (the cell has not the rows for both gaps, and a
    leg of one row is lost), and that the widened
    consonants beside a vertical vowel may touch a bar of ㅓ ㅔ ㅕ ㅖ ㅐ;
  - the vertical strokes sit on fixed columns: ㅏ ㅑ ㅣ on 11, ㅓ ㅕ on 12, ㅐ ㅒ ㅔ ㅖ on 10 and 13;
    consonants beside them end on column 6 (ㄱ ㄲ ㅋ, whose vowels are drawn for them, and the
    feet of ㅅ and its kin on 8).

Used by make_hangul_font.py (which writes the C++ source) and the measuring and sample tools.
"""
import math

SIZE = 16
ROUNDNESS = 2.6  # the exponent of the superellipse of ㅇ and of the ring of ㅎ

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

    def v(self, x, y0, y1):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            self.dot(x, y)

    def line(self, x0, y0, x1, y1):
        """A straight one-pixel stroke from end to end."""
        dx, dy = x1 - x0, y1 - y0
        steps = max(abs(dx), abs(dy), 1)
        for i in range(steps + 1):
            self.dot(int(round(x0 + dx * i / steps + 1e-9)), int(round(y0 + dy * i / steps + 1e-9)))

    def rows(self):
        return [row[:] for row in self.px]


# ---- Consonants ---------------------------------------------------------------------------------
# Each consonant is drawn into an inclusive box (x0, y0, x1, y1). `form` is "v" beside a vertical
# vowel (ㄱ and ㅋ get their sweep to the lower left), "h" above a horizontal or compound vowel and
# "f" as a final.


def ring(g, x0, y0, x1, y1):
    """ㅇ: a thin oval through the box's edge pixels, a little squarer than an ellipse so that its
    top, bottom and sides have flat runs, and symmetric both ways."""
    w, h = x1 - x0 + 1, y1 - y0 + 1
    cx, cy = x0 + (w - 1) / 2, y0 + (h - 1) / 2
    rx, ry = (w - 1) / 2, (h - 1) / 2
    quarter = set()
    for i in range(181):
        t = math.pi / 2 * i / 180
        c, s = math.cos(t) ** (2 / ROUNDNESS), math.sin(t) ** (2 / ROUNDNESS)
        quarter.add((math.floor(cx - rx * c + 0.5), math.floor(cy - ry * s + 0.5)))
    # Thin the stair steps to one pixel: drop a pixel that closes an L of three.
    for x, y in sorted(quarter, key=lambda p: (p[1], p[0])):
        if ({(x + 1, y), (x - 1, y)} & quarter) and ({(x, y + 1), (x, y - 1)} & quarter):
            quarter.discard((x, y))
    for x, y in quarter:
        for px, py in ((x, y), (x0 + x1 - x, y), (x, y0 + y1 - y), (x0 + x1 - x, y0 + y1 - y)):
            g.dot(px, py)


def siot(g, x0, y0, x1, y1):
    """ㅅ: a stem down from the top, then two legs spreading to the bottom corners; in a low box
    the legs meet at the top."""
    w, h = x1 - x0 + 1, y1 - y0 + 1
    xm = x0 + (w - 1) // 2
    # The legs take at least half the height, and a row for each column they spread; the stem
    # the rest.
    legs = min(max(2, max(xm - x0, x1 - xm) + 1, h // 2), (2 * h) // 3)
    stem = h - legs if h >= 5 else 0
    if stem:
        g.v(xm, y0, y0 + stem - 1)
        g.line(xm - 1, y0 + stem, x0, y1)
        g.line(xm + 1, y0 + stem, x1, y1)
    else:
        g.line(xm, y0, x0, y1)
        g.line(xm, y0, x1, y1)


def wedge(g, x0, y0, x1, y1):
    """A narrow ㅅ: two legs from a point right of the box's middle to its bottom corners."""
    xm = x0 + (x1 - x0 + 1) // 2
    g.line(xm, y0, x0, y1)
    g.line(xm, y0, x1, y1)


def soft_corner(g, x0, y0, x1, y1):
    """The left stem and the bottom bar of ㄴ ㄷ ㄹ ㅁ, the corner between them left open by a
    pixel, which tells them from the closed corners of ㅂ."""
    if y1 - y0 >= 3 and x1 - x0 >= 4:
        g.v(x0, y0, y1 - 1)
        g.h(x0 + 1, x1, y1)
    else:
        g.v(x0, y0, y1)
        g.h(x0, x1, y1)


# Where the stem of ㄱ ㅋ beside a vertical vowel bends into its sweep (a fraction of the height),
# how far the middle bar of ㅋ stops short of the stem, and where the sweep ends (1/n of the width).
K_BEND = (2, 5)
K_BAR_GAP = 2
K_SWEEP_END = 3


def consonant(g, c, box, form):
    x0, y0, x1, y1 = box
    w, h = x1 - x0 + 1, y1 - y0 + 1
    if c in PARTS:
        a, b = PARTS[c]
        gap = 2 if w >= 12 else 1
        left_w = (w - gap) // 2
        if a == "ㄹ" and b not in "ㅁㅂㅌㅍ":
            left_w = (w - gap + 1) // 2
        sub_form = "v" if (c == "ㄲ" and form == "v") else ("h" if form == "v" else form)
        if form == "f" and b == "ㅎ":
            # ㄶ ㅀ: the ㅎ takes the columns up to the gutter and its ring the rows under its bar,
            # or it shrinks to a blob.
            consonant(g, a, (x0, y0, x0 + 3, y1), form)
            hx0, hx1 = x0 + 4 + gap, min(SIZE - 3, x1 + 2)
            dash_w = (hx1 - hx0 + 2) // 2
            dash_x = hx0 + (hx1 - hx0 + 1 - dash_w + 1) // 2
            g.h(dash_x, dash_x + dash_w - 1, y0)
            g.h(hx0, hx1, y0 + 1)
            ring(g, hx0, y0 + 2, hx1, y1)
            return
        if c in "ㅆㅉ" and form == "v":
            # Beside a vertical vowel each half has four columns: a stem with legs spreading one
            # column reads as the two stems of ㅂ or ㅍ, so each ㅅ is a plain wedge from a point
            # right of its middle (ㅈ under its bar).
            for hx0, hx1 in ((x0, x0 + left_w - 1), (x0 + left_w + gap, x1)):
                top = y0
                if c == "ㅉ":
                    g.h(hx0, hx1, y0)
                    top += 1
                wedge(g, hx0, top, hx1, y1)
            return
        consonant(g, a, (x0, y0, x0 + left_w - 1, y1), sub_form)
        consonant(g, b, (x0 + left_w + gap, y0, x1, y1), sub_form)
        return
    ym = y0 + (h - 1) // 2
    xm = x0 + (w - 1) // 2
    if c in "ㄱㅋ":
        g.h(x0, x1, y0)
        if form == "v" and h >= 6:
            bend = y0 + max(1, (h - 1) * K_BEND[0] // K_BEND[1])
            if c == "ㅋ":
                # The middle bar stops short of the stem: joined to it, ㅋ reads as ㄹ.
                bend = max(bend, ym)
                g.h(x0, x1 - K_BAR_GAP, bend)
            g.v(x1, y0, bend)
            g.line(x1 - 1, bend + 1, x0 + max(0, w // K_SWEEP_END), y1)
        else:
            g.v(x1, y0, y1)
            if c == "ㅋ":
                g.h(x0, x1 - 2, ym)
    elif c == "ㄴ":
        soft_corner(g, x0, y0, x1, y1)
    elif c == "ㄷ":
        g.h(x0, x1, y0)
        soft_corner(g, x0, y0, x1, y1)
    elif c == "ㅌ":
        # A closed corner: with an open one ㅌ reads as the lower half of ㄹ. As a wide final its
        # three bars in five rows read as ㄹ unless the upper two are shorter than the bottom one.
        short = (1, 4) if (form == "f" and w >= 9) else (0, 0)
        g.h(x0, x1 - short[0], y0)
        g.v(x0, y0, y1)
        g.h(x0, x1 - short[1], ym)
        g.h(x0, x1, y1)
    elif c == "ㄹ":
        g.h(x0, x1, y0)
        g.v(x1, y0, ym)
        g.h(x0, x1, ym)
        soft_corner(g, x0, ym, x1, y1)
    elif c == "ㅁ":
        g.h(x0, x1, y0)
        soft_corner(g, x0, y0, x1, y1)
        g.v(x1, y0, y1)
    elif c == "ㅂ":
        g.v(x0, y0, y1)
        g.v(x1, y0, y1)
        g.h(x0, x1, y0 + (h - 1) // 2 if h < 7 else y0 + h // 2)
        g.h(x0, x1, y1)
    elif c == "ㅍ":
        g.h(x0, x1, y0)
        g.h(x0, x1, y1)
        inset = 1 if w >= 5 else 0
        if w >= 9:
            inset = 2
        g.v(x0 + inset, y0, y1)
        g.v(x1 - inset, y0, y1)
    elif c == "ㅅ":
        siot(g, x0, y0, x1, y1)
    elif c == "ㅈ":
        g.h(x0, x1, y0)
        siot(g, x0, y0 + 1, x1, y1)
    elif c in "ㅊㅎ":
        # A dash on top, the bar, then ㅅ or ㅇ.
        dash_w = max(3, (w + 1) // 2)
        dash_x = x0 + (w - dash_w + 1) // 2
        g.h(dash_x, dash_x + dash_w - 1, y0)
        # ㅊ keeps a blank row under its dash whenever it can; ㅎ needs the rows for its ring.
        bar_y = y0 + (2 if h >= (5 if c == "ㅊ" else 8) else 1)
        g.h(x0, x1, bar_y)
        if c == "ㅊ":
            siot(g, x0, bar_y + 1, x1, y1)
        else:
            inset = 1 if w >= 7 else 0
            # A blank row between the bar and the ring wherever three rows are left for the ring.
            ring_top = bar_y + 2 if y1 - bar_y >= 4 else bar_y + 1
            ring(g, x0 + inset, ring_top, x1 - inset, y1)
    elif c == "ㅇ":
        ring(g, x0, y0, x1, y1)
    else:
        raise ValueError(c)


# ---- Initial consonants -------------------------------------------------------------------------
# The box of the initial in each set. Beside a vertical vowel the consonant ends on column 6, or on
# column 8 for ㄱ ㄲ ㅋ, whose vowels (medial sets 0 and 2) leave it the room.

INITIAL_BOX = {
    0: (1, 3, 6, 12),    # beside ㅏ .. ㅣ, no final: rows 3..12 in the middle of the cell
    1: (2, 2, 12, 9),    # above ㅗ ㅛ ㅡ on row 14
    2: (2, 1, 12, 7),    # above ㅜ ㅠ, whose bar lies on row 9
    3: (1, 2, 8, 8),     # above ㅘ ㅙ ㅚ ㅢ
    4: (1, 1, 8, 6),     # above ㅝ ㅞ ㅟ
    5: (1, 1, 6, 7),     # beside a vertical vowel, over the final
    6: (2, 1, 12, 5),    # above ㅗ ㅛ ㅡ (bar on row 8), over the final
    7: (2, 1, 12, 5),    # above ㅜ ㅠ (bar on row 7), over the final
    8: (1, 1, 8, 5),     # above ㅘ ㅙ ㅚ ㅢ (bar on row 7), over the final
    9: (1, 1, 8, 5),     # above ㅝ ㅞ ㅟ (bar on row 7), over the final
}


def initial_box(s, c):
    x0, y0, x1, y1 = INITIAL_BOX[s]
    if s in (0, 5) and c in "ㄱㄲㅋ":
        x1 += 2
    if s in (6, 8) and c == "ㅊ":
        # A row more, down to the stub of ㅗ, for the dash, the bar and the legs.
        y1 += 1
    if s in (0, 5):
        # Wider where the shape leaves the vowel's bars room: ㄸ has no stroke at their height,
        # the legs of ㅅ and its kin reach out under them; ㅃ takes one column more to keep its
        # halves open.
        x1 += {"ㄸ": 2, "ㅅ": 2, "ㅈ": 2, "ㅊ": 2, "ㅆ": 3, "ㅉ": 3, "ㅃ": 1}.get(c, 0)
    if s == 0 and c == "ㄱ":
        y0, y1 = 4, 11
    if s == 0 and c == "ㅇ":
        # A ring as tall as the whole box has long straight sides and reads as ㅁ.
        y0, y1 = 4, 11
    return (x0, y0, x1, y1)


def initial_glyph(s, c):
    g = Glyph()
    consonant(g, c, initial_box(s, c), "v" if s in (0, 5) else "h")
    return g


# ---- Vowels -------------------------------------------------------------------------------------


# The rows of the two bars of ㅑ ㅒ ㅕ ㅖ.
DOUBLE_BARS = (4, 8)
DOUBLE_BARS_AFTER_K = (6, 9)
DOUBLE_BARS_OVER_FINAL = (3, 6)
# The bar and the stub of the ㅗ (or ㅡ) of ㅘ ㅙ ㅚ ㅢ, without a final and with one.
COMPOUND_O = {False: (12, (10, 11)), True: (8, (6, 7))}
COMPOUND_O_STUB_X = 5
# The bar of ㅜ ㅠ and the rows of their legs, without a final and with one.
U_BAR_AND_LEG = {False: (9, (10, 14)), True: (7, (8, 9))}
YU_LEGS_X = {False: (4, 10), True: (4, 10)}


def vowel_glyph(mset, vowel):
    """The vowel in medial set mset (0/1 without a final, 2/3 with one)."""
    g = Glyph()
    with_final = mset >= 2
    after_k = mset in (0, 2)
    # Vertical vowels: the stems run the cell's height, or down to row 8 over a final; the bars
    # stand at the middle of the consonant beside them (lower after ㄱ ㅋ, whose sweep leaves the
    # lower right free).
    top, bottom = 1, (8 if with_final else 14)
    if with_final:
        bar, bars = 4, DOUBLE_BARS_OVER_FINAL
    else:
        bar, bars = (8 if after_k else 7), DOUBLE_BARS_AFTER_K if after_k else DOUBLE_BARS
    # The bar of ㅔ ㅖ keeps clear of the sweep of ㄱ ㅋ.
    left_bar = bar + 1 if after_k else bar

    def stems(*xs):
        for x in xs:
            g.v(x, top, bottom)

    def bars_at(x0, x1, rows):
        for y in rows:
            g.h(x0, x1, y)

    # The horizontal stroke of ㅗ ㅛ ㅡ and the compound vowels built on them.
    o_bar = 8 if with_final else 14
    o_stub = (6, 7) if with_final else (11, 13)  # over a final it meets the consonant
    # ㅜ ㅠ: the bar and the leg below it.
    u_bar, u_leg = U_BAR_AND_LEG[with_final]

    if vowel in "ㅏㅑ":
        stems(11)
        bars_at(12, 13, [bar] if vowel == "ㅏ" else bars)
    elif vowel in "ㅓㅕ":
        stems(12)
        left = 10 if after_k else 9
        bars_at(left, 11, [bar] if vowel == "ㅓ" else bars)
    elif vowel in "ㅐㅒ":
        stems(10, 13)
        bars_at(11, 12, [bar] if vowel == "ㅐ" else bars)
    elif vowel in "ㅔㅖ":
        stems(10, 13)
        bars_at(8, 9, [left_bar] if vowel == "ㅔ" else bars)
    elif vowel == "ㅣ":
        stems(11)
    elif vowel in "ㅗㅛㅡ":
        g.h(1, 13, o_bar)
        if vowel == "ㅗ":
            g.v(7, *o_stub)
        elif vowel == "ㅛ":
            g.v(4, *o_stub)
            g.v(10, *o_stub)
    elif vowel in "ㅜㅠ":
        g.h(1, 13, u_bar)
        if vowel == "ㅜ":
            g.v(8 if after_k else 7, *u_leg)
        else:
            for x in YU_LEGS_X[with_final]:
                g.v(x, *u_leg)
    elif vowel in "ㅘㅙㅚㅢ":
        # ㅗ or ㅡ on the left under the consonant, a vertical vowel on the right.
        bar_y, stub = COMPOUND_O[with_final]
        if vowel == "ㅙ":
            stems(10, 13)
            g.h(11, 12, 4 if with_final else 7)
            right = 8
        else:
            stems(11)
            right = 9
            if vowel == "ㅘ":
                g.h(12, 13, 4 if with_final else 7)
        g.h(1, right, bar_y)
        if vowel != "ㅢ":
            g.v(COMPOUND_O_STUB_X, *stub)
    elif vowel in "ㅝㅞㅟ":
        # ㅜ on the left under the consonant, a vertical vowel on the right.
        bar_y = 7 if with_final else 8
        # Over a final the leg meets it: a leg of one row barely shows (웬, 뷁, 퓔).
        leg = (8, 9) if with_final else (9, 14)
        if vowel == "ㅞ":
            stems(10, 13)
            g.h(1, 8, bar_y)
            g.h(8, 9, bar_y + 2) if not with_final else g.dot(9, bar_y + 1)
        else:
            stems(12 if vowel == "ㅝ" else 11)
            g.h(1, 9, bar_y)
            if vowel == "ㅝ":
                g.h(9, 11, bar_y + (2 if not with_final else 1))
        g.v(5, *leg)
    else:
        raise ValueError(vowel)
    return g


# ---- Finals -------------------------------------------------------------------------------------
# The final takes the width of the cell under the upper part, in rows 10..14, shifted after the
# vowel's stem: under ㅏ and its kin to the left, under ㅓ and ㅣ to the right.

FINAL_BOX = {
    0: (2, 10, 12, 14),   # under ㅏ ㅐ ㅑ ㅒ ㅘ ㅙ, whose bars point right
    1: (3, 10, 12, 14),   # under ㅓ ㅔ ㅕ ㅖ, whose stems stand further right
    2: (3, 10, 11, 14),   # under ㅣ and the compound vowels that end in it
    3: (2, 10, 12, 14),   # under ㅗ ㅛ ㅜ ㅠ ㅡ
}


def final_glyph(fset, c):
    g = Glyph()
    x0, y0, x1, y1 = FINAL_BOX[fset]
    if fset != 3 and ("ㅎ" in PARTS.get(c, c) or c == "ㅊ"):
        # The dash of ㅎ and ㅊ rises into row 9, above the other finals, and keeps a column clear
        # of the stem of ㅏ ㅣ ending over it.
        y0 -= 1
        x1 -= 1
    consonant(g, c, (x0, y0, x1, y1), "f")
    return g


# ---- The whole font -----------------------------------------------------------------------------


def build_font():
    """The 400 glyphs as 16x16 bitmaps (lists of rows of 0/1), in glyph order."""
    glyphs = []
    for s in range(10):
        glyphs.append(Glyph().rows())
        for c in INITIALS:
            glyphs.append(initial_glyph(s, c).rows())
    for m in range(4):
        glyphs.append(Glyph().rows())
        for v in MEDIALS:
            glyphs.append(vowel_glyph(m, v).rows())
    for f in range(4):
        glyphs.append(Glyph().rows())
        for c in FINALS:
            glyphs.append(final_glyph(f, c).rows())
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
