#!/usr/bin/env python3
"""Draws the demonstration's picture, data/tafi3.pcx: an engraved plate made to be looked at
through the lens.

The plate is 640 x 800 pixels, 256 colours, and shows from top to bottom: a title, an engraved
landscape (hatched sky with a ringed sun, hazy mountains, hills with trees, a lake with a boat and
a lighthouse), a blueprint of test patterns (zone plate, star, checkers, bar groups, colour
swatches, a ruler), a block of small print with a line of micro print, and a dark plaque that
carries the two captions the program draws at run time in colour 192.

Two palette entries are kept out of the picture on purpose:
  0    the lens puts its image with colour 0 transparent, so a picture pixel of 0 would let the
       unmagnified picture show through holes in the lens; 0 stays black and serves only as the
       screen border around the view.
  192  the captions' colour, bright yellow; no pixel of the plate uses it.

The noise comes from integer hashes, not from a random generator, so every run writes the same
file. Python 3 standard library only. Usage:

    python3 tools/make_tafi3_picture.py [output.pcx]     (default: data/tafi3.pcx)
"""

import math
import os
import struct
import sys

WIDTH = 640
HEIGHT = 800
# The part of the picture the demonstration ever shows (lens area 610 x 790).
SHOWN_W = 610
SHOWN_H = 790

CAPTION_COLOUR = 192

# --------------------------------------------------------------------------------------------
# Palette: ramps of 6-bit colours (the DAC's scale), each a run of consecutive entries.


def gradient(stops, count):
    """count colours interpolated along the (position 0..1, (r, g, b)) stops."""
    out = []
    for i in range(count):
        t = i / (count - 1) if count > 1 else 0.0
        for k in range(len(stops) - 1):
            t0, c0 = stops[k]
            t1, c1 = stops[k + 1]
            if t <= t1 or k == len(stops) - 2:
                f = 0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
                out.append(tuple(int(round(c0[j] + (c1[j] - c0[j]) * f)) for j in range(3)))
                break
    return out


class Ramp:
    def __init__(self, first, colours):
        self.first = first
        self.count = len(colours)
        self.colours = colours

    def index(self, level):
        """Entry for a level 0..count-1 (clamped)."""
        if level < 0:
            level = 0
        elif level > self.count - 1:
            level = self.count - 1
        return self.first + level


PAPER = Ramp(1, gradient([(0, (3, 2, 2)), (0.55, (36, 31, 25)), (1, (62, 60, 52))], 48))     # 1..48
SKY = Ramp(49, gradient([(0, (8, 12, 34)), (0.45, (26, 36, 56)), (0.8, (50, 50, 56)),
                         (1, (63, 52, 38))], 32))                                          # 49..80
HAZE = Ramp(81, gradient([(0, (14, 12, 26)), (1, (46, 44, 56))], 24))                       # 81..104
HILL = Ramp(105, gradient([(0, (2, 8, 3)), (0.6, (20, 34, 12)), (1, (44, 54, 26))], 32))    # 105..136
WATER = Ramp(137, gradient([(0, (3, 10, 20)), (0.6, (18, 34, 46)), (1, (44, 56, 62))], 24))  # 137..160
SUN = Ramp(161, gradient([(0, (46, 14, 6)), (0.5, (62, 38, 14)), (1, (63, 61, 46))], 16))   # 161..176
ACCENT_COLOURS = [
    (56, 8, 8), (63, 30, 4), (50, 46, 6), (12, 44, 10), (4, 40, 32), (6, 50, 58), (10, 24, 58),
    (24, 10, 52), (44, 10, 50), (60, 20, 40), (36, 20, 8), (63, 63, 63), (32, 32, 32),
    (40, 4, 6), (58, 56, 50),
]
ACCENT = Ramp(177, ACCENT_COLOURS)                                                           # 177..191
BLUEPRINT = Ramp(193, gradient([(0, (1, 4, 12)), (0.35, (6, 18, 38)), (0.75, (26, 44, 60)),
                                (1, (56, 62, 63))], 32))                                   # 193..224
ROCK = Ramp(225, gradient([(0, (5, 3, 2)), (0.5, (30, 22, 14)), (1, (58, 50, 38))], 31))    # 225..255

RAMPS = [PAPER, SKY, HAZE, HILL, WATER, SUN, ACCENT, BLUEPRINT, ROCK]

RED, ORANGE, OLIVE, GREEN, TEAL, CYAN, BLUE, INDIGO, VIOLET, PINK, BROWN, WHITE, GREY, \
    DARK_RED, CREAM = range(177, 192)


def build_palette():
    pal = [(0, 0, 0)] * 256
    for ramp in RAMPS:
        for i, c in enumerate(ramp.colours):
            pal[ramp.first + i] = c
    pal[CAPTION_COLOUR] = (63, 63, 0)
    assert pal[0] == (0, 0, 0)
    return pal


# --------------------------------------------------------------------------------------------
# Deterministic noise.

def hash2(i, j, seed=0):
    """A value in [0, 1) from two integers."""
    h = (i * 374761393 + j * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return h / 4294967296.0


def smooth(t):
    return t * t * (3 - 2 * t)


def noise1(x, seed):
    i = math.floor(x)
    f = smooth(x - i)
    a = hash2(i, 0, seed)
    b = hash2(i + 1, 0, seed)
    return a + (b - a) * f


def fbm1(x, seed, octaves=5):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * noise1(x, seed + o * 17)
        norm += amp
        amp *= 0.5
        x *= 2.0
    return total / norm


def noise2(x, y, seed):
    i = math.floor(x)
    j = math.floor(y)
    fx = smooth(x - i)
    fy = smooth(y - j)
    a = hash2(i, j, seed)
    b = hash2(i + 1, j, seed)
    c = hash2(i, j + 1, seed)
    d = hash2(i + 1, j + 1, seed)
    top = a + (b - a) * fx
    bottom = c + (d - c) * fx
    return top + (bottom - top) * fy


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dither(level, x, y):
    """A continuous level to an integer one, ordered-dithered."""
    return int(math.floor(level + (BAYER4[y & 3][x & 3] + 0.5) / 16.0))


# --------------------------------------------------------------------------------------------
# The canvas and its drawing primitives.

class Canvas:
    def __init__(self, w, h, fill):
        self.w = w
        self.h = h
        self.px = bytearray([fill]) * (w * h)

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def get(self, x, y):
        return self.px[y * self.w + x]

    def rect(self, x, y, w, h, c):
        for yy in range(max(0, y), min(self.h, y + h)):
            row = yy * self.w
            x0 = max(0, x)
            x1 = min(self.w, x + w)
            if x1 > x0:
                self.px[row + x0:row + x1] = bytes([c]) * (x1 - x0)

    def frame(self, x, y, w, h, c):
        self.rect(x, y, w, 1, c)
        self.rect(x, y + h - 1, w, 1, c)
        self.rect(x, y, 1, h, c)
        self.rect(x + w - 1, y, 1, h, c)

    def line(self, x0, y0, x1, y1, c):
        dx = abs(x1 - x0)
        dy = -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def circle(self, cx, cy, r, c):
        x, y, err = r, 0, 1 - r
        while x >= y:
            for px, py in ((x, y), (y, x), (-y, x), (-x, y), (-x, -y), (-y, -x), (y, -x), (x, -y)):
                self.put(cx + px, cy + py, c)
            y += 1
            if err < 0:
                err += 2 * y + 1
            else:
                x -= 1
                err += 2 * (y - x) + 1


# --------------------------------------------------------------------------------------------
# Fonts of our own: 5 x 7 capitals, digits and signs, 5 x 9 small letters (with descenders),
# and a 3 x 5 micro print face.

FONT5 = {
    'A': ".###.|#...#|#...#|#####|#...#|#...#|#...#",
    'B': "####.|#...#|#...#|####.|#...#|#...#|####.",
    'C': ".###.|#...#|#....|#....|#....|#...#|.###.",
    'D': "####.|#...#|#...#|#...#|#...#|#...#|####.",
    'E': "#####|#....|#....|####.|#....|#....|#####",
    'F': "#####|#....|#....|####.|#....|#....|#....",
    'G': ".###.|#...#|#....|#.###|#...#|#...#|.####",
    'H': "#...#|#...#|#...#|#####|#...#|#...#|#...#",
    'I': ".###.|..#..|..#..|..#..|..#..|..#..|.###.",
    'J': "..###|...#.|...#.|...#.|...#.|#..#.|.##..",
    'K': "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",
    'L': "#....|#....|#....|#....|#....|#....|#####",
    'M': "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",
    'N': "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#",
    'O': ".###.|#...#|#...#|#...#|#...#|#...#|.###.",
    'P': "####.|#...#|#...#|####.|#....|#....|#....",
    'Q': ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",
    'R': "####.|#...#|#...#|####.|#.#..|#..#.|#...#",
    'S': ".####|#....|#....|.###.|....#|....#|####.",
    'T': "#####|..#..|..#..|..#..|..#..|..#..|..#..",
    'U': "#...#|#...#|#...#|#...#|#...#|#...#|.###.",
    'V': "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..",
    'W': "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.",
    'X': "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",
    'Y': "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..",
    'Z': "#####|....#|...#.|..#..|.#...|#....|#####",
    '0': ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.",
    '1': "..#..|.##..|..#..|..#..|..#..|..#..|.###.",
    '2': ".###.|#...#|....#|...#.|..#..|.#...|#####",
    '3': "#####|...#.|..#..|...#.|....#|#...#|.###.",
    '4': "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.",
    '5': "#####|#....|####.|....#|....#|#...#|.###.",
    '6': "..##.|.#...|#....|####.|#...#|#...#|.###.",
    '7': "#####|....#|...#.|..#..|.#...|.#...|.#...",
    '8': ".###.|#...#|#...#|.###.|#...#|#...#|.###.",
    '9': ".###.|#...#|#...#|.####|....#|...#.|.##..",
    '.': ".....|.....|.....|.....|.....|.##..|.##..",
    ',': ".....|.....|.....|.....|.##..|..#..|.#...",
    ':': ".....|.##..|.##..|.....|.##..|.##..|.....",
    ';': ".....|.##..|.##..|.....|.##..|..#..|.#...",
    '-': ".....|.....|.....|#####|.....|.....|.....",
    '!': "..#..|..#..|..#..|..#..|..#..|.....|..#..",
    '?': ".###.|#...#|....#|...#.|..#..|.....|..#..",
    '(': "...#.|..#..|.#...|.#...|.#...|..#..|...#.",
    ')': ".#...|..#..|...#.|...#.|...#.|..#..|.#...",
    '/': ".....|....#|...#.|..#..|.#...|#....|.....",
    '+': ".....|..#..|..#..|#####|..#..|..#..|.....",
    '=': ".....|.....|#####|.....|#####|.....|.....",
    '%': "##...|##..#|...#.|..#..|.#...|#..##|...##",
    "'": "..#..|..#..|.#...|.....|.....|.....|.....",
    '"': ".#.#.|.#.#.|.....|.....|.....|.....|.....",
    '*': ".....|#.#.#|.###.|#####|.###.|#.#.#|.....",
    'a': ".....|.....|.###.|....#|.####|#...#|.####",
    'b': "#....|#....|####.|#...#|#...#|#...#|####.",
    'c': ".....|.....|.###.|#....|#....|#...#|.###.",
    'd': "....#|....#|.####|#...#|#...#|#...#|.####",
    'e': ".....|.....|.###.|#...#|#####|#....|.###.",
    'f': "..##.|.#..#|.#...|###..|.#...|.#...|.#...",
    'g': ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###.",
    'h': "#....|#....|#.##.|##..#|#...#|#...#|#...#",
    'i': "..#..|.....|.##..|..#..|..#..|..#..|.###.",
    'j': "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##..",
    'k': "#....|#....|#..#.|#.#..|##...|#.#..|#..#.",
    'l': ".##..|..#..|..#..|..#..|..#..|..#..|.###.",
    'm': ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#.#.#",
    'n': ".....|.....|#.##.|##..#|#...#|#...#|#...#",
    'o': ".....|.....|.###.|#...#|#...#|#...#|.###.",
    'p': ".....|.....|####.|#...#|#...#|#...#|####.|#....|#....",
    'q': ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#",
    'r': ".....|.....|#.##.|##..#|#....|#....|#....",
    's': ".....|.....|.####|#....|.###.|....#|####.",
    't': ".#...|.#...|###..|.#...|.#...|.#..#|..##.",
    'u': ".....|.....|#...#|#...#|#...#|#..##|.##.#",
    'v': ".....|.....|#...#|#...#|#...#|.#.#.|..#..",
    'w': ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#.",
    'x': ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",
    'y': ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###.",
    'z': ".....|.....|#####|...#.|..#..|.#...|#####",
}

FONT3 = {
    'A': ".#.|#.#|###|#.#|#.#", 'B': "##.|#.#|##.|#.#|##.", 'C': ".##|#..|#..|#..|.##",
    'D': "##.|#.#|#.#|#.#|##.", 'E': "###|#..|##.|#..|###", 'F': "###|#..|##.|#..|#..",
    'G': ".##|#..|#.#|#.#|.##", 'H': "#.#|#.#|###|#.#|#.#", 'I': "###|.#.|.#.|.#.|###",
    'J': "..#|..#|..#|#.#|.#.", 'K': "#.#|#.#|##.|#.#|#.#", 'L': "#..|#..|#..|#..|###",
    'M': "#.#|###|###|#.#|#.#", 'N': "##.|#.#|#.#|#.#|#.#", 'O': ".#.|#.#|#.#|#.#|.#.",
    'P': "##.|#.#|##.|#..|#..", 'Q': ".#.|#.#|#.#|##.|.##", 'R': "##.|#.#|##.|#.#|#.#",
    'S': ".##|#..|.#.|..#|##.", 'T': "###|.#.|.#.|.#.|.#.", 'U': "#.#|#.#|#.#|#.#|###",
    'V': "#.#|#.#|#.#|#.#|.#.", 'W': "#.#|#.#|###|###|#.#", 'X': "#.#|#.#|.#.|#.#|#.#",
    'Y': "#.#|#.#|.#.|.#.|.#.", 'Z': "###|..#|.#.|#..|###", '0': "###|#.#|#.#|#.#|###",
    '1': ".#.|##.|.#.|.#.|###", '2': "##.|..#|.#.|#..|###", '3': "##.|..#|.#.|..#|##.",
    '4': "#.#|#.#|###|..#|..#", '5': "###|#..|##.|..#|##.", '6': ".##|#..|###|#.#|###",
    '7': "###|..#|.#.|.#.|.#.", '8': "###|#.#|###|#.#|###", '9': "###|#.#|###|..#|##.",
    '.': "...|...|...|...|.#.", '-': "...|...|###|...|...", ',': "...|...|...|.#.|#..",
    ':': "...|.#.|...|.#.|...", '/': "..#|..#|.#.|#..|#..", '*': "#.#|.#.|###|.#.|#.#",
}


def glyph_rows(font, ch):
    art = font.get(ch)
    if art is None:
        art = font.get(ch.upper()) if font is FONT3 else None
    if art is None:
        return []
    return art.split('|')


def text(canvas, x, y, s, c, font=FONT5, scale=1, advance=None, shadow=None):
    """Draws s with its top-left corner at (x, y); returns the x after the text."""
    cell = 5 if font is FONT5 else 3
    step = (advance if advance is not None else cell + 1) * scale
    for ch in s:
        rows = glyph_rows(font, ch)
        for r, row in enumerate(rows):
            for col, bit in enumerate(row):
                if bit == '#':
                    for dy in range(scale):
                        for dx in range(scale):
                            if shadow is not None:
                                canvas.put(x + col * scale + dx + 1, y + r * scale + dy + 1, shadow)
                            canvas.put(x + col * scale + dx, y + r * scale + dy, c)
        x += step
    return x


def text_width(s, font=FONT5, scale=1):
    cell = 5 if font is FONT5 else 3
    return len(s) * (cell + 1) * scale


# --------------------------------------------------------------------------------------------
# The plate.

PAPER_LEVEL = 44      # the paper's tone in the paper ramp
INK = PAPER.index(2)
INK_MID = PAPER.index(14)


def draw_paper(cv):
    """Warm paper with a faint fibrous grain over the whole sheet."""
    for y in range(HEIGHT):
        row = y * WIDTH
        for x in range(WIDTH):
            grain = noise2(x * 0.35, y * 0.06, 3) * 1.6 + hash2(x, y, 9) * 1.2
            cv.px[row + x] = PAPER.index(dither(PAPER_LEVEL - 1.4 + grain, x, y))


def draw_sheet_border(cv):
    cv.rect(0, 0, SHOWN_W, 3, INK)
    cv.rect(0, SHOWN_H - 3, SHOWN_W, 3, INK)
    cv.rect(0, 0, 3, SHOWN_H, INK)
    cv.rect(SHOWN_W - 3, 0, 3, SHOWN_H, INK)
    cv.frame(5, 5, SHOWN_W - 10, SHOWN_H - 10, INK)
    # A chain of fine ticks along the inner border, every 5 pixels.
    for x in range(10, SHOWN_W - 10, 5):
        cv.put(x, 6, INK_MID)
        cv.put(x, SHOWN_H - 7, INK_MID)
    for y in range(10, SHOWN_H - 10, 5):
        cv.put(6, y, INK_MID)
        cv.put(SHOWN_W - 7, y, INK_MID)


def draw_title(cv):
    title = "LOUPE - PLATE I - STUDIES FOR A MAGNIFYING GLASS"
    w = text_width(title, scale=2) - 2
    x = (SHOWN_W - w) // 2
    text(cv, x, 14, title, INK, scale=2, shadow=PAPER.index(30))
    cv.rect(12, 34, SHOWN_W - 24, 1, INK)
    cv.rect(12, 36, SHOWN_W - 24, 1, INK)
    note = "drawn point by point for the glass - every line here is one pixel wide"
    text(cv, (SHOWN_W - text_width(note)) // 2, 39, note, INK_MID)


# The landscape panel.
LX, LY, LW, LH = 12, 50, SHOWN_W - 24, 280
HORIZON = 196          # panel row of the lake's far shore
SUN_X, SUN_Y, SUN_R = 418, 112, 30
LIGHTHOUSE_X = 500     # panel column of the tower's axis


def far_ridge(px):
    return 118 + 52 * (fbm1(px / 90.0, 11) - 0.5) + 16 * math.sin(px / 70.0)


def near_ridge(px):
    """Top of the hills on the left; below the horizon (no hill) right of about 330."""
    base = 150 + 0.17 * px + 0.0009 * px * px
    return base + 22 * (fbm1(px / 40.0, 23) - 0.5)


def rock_top(px):
    d = abs(px - LIGHTHOUSE_X)
    if d > 62:
        return None
    return 168 + d * d / 150.0 + 8 * (fbm1(px / 9.0, 31) - 0.5)


def draw_landscape(cv):
    far = [far_ridge(px) for px in range(LW)]
    near = [near_ridge(px) for px in range(LW)]
    rock = [rock_top(px) for px in range(LW)]
    for py in range(LH):
        y = LY + py
        for px in range(LW):
            x = LX + px
            if py < HORIZON:
                if rock[px] is not None and py >= rock[px]:
                    c = rock_pixel(px, py, rock[px], x, y)
                elif py >= near[px]:
                    c = hill_pixel(px, py, near[px], x, y)
                elif py >= far[px]:
                    c = haze_pixel(px, py, far[px], x, y)
                else:
                    c = sky_pixel(px, py, x, y)
            else:
                c = water_pixel(px, py, x, y)
            cv.px[y * WIDTH + x] = c
    draw_trees(cv, near)
    draw_lighthouse(cv, rock)
    draw_boat(cv)
    draw_birds(cv)
    cv.frame(LX - 1, LY - 1, LW + 2, LH + 2, INK)
    cv.frame(LX - 3, LY - 3, LW + 6, LH + 6, INK)
    caption = "FIG. 1   THE LAKE AT EVENING, WITH THE LIGHT ON THE POINT"
    text(cv, LX, LY + LH + 5, caption, INK)
    scale_note = "engraved in single lines"
    text(cv, LX + LW - text_width(scale_note), LY + LH + 5, scale_note, INK_MID)


def sky_pixel(px, py, x, y):
    dx = px - SUN_X
    dy = py - SUN_Y
    r = math.sqrt(dx * dx + dy * dy)
    if r <= SUN_R:
        # The sun: a disc of concentric engraved rings, brightest in the middle.
        level = 15 - 7 * (r / SUN_R) ** 2
        if int(r) % 3 == 2:
            level -= 4
        return SUN.index(dither(level, x, y))
    t = py / HORIZON
    level = 2 + 26 * t ** 1.3 + 10 * math.exp(-r / 55.0)
    # Horizontal engraved lines, heavier high in the sky, faint near the horizon; around the
    # sun they bend into rings.
    if r < 75:
        on_line = int(r) % 3 == 0
    else:
        wave = 1.5 * math.sin(px / 37.0 + py / 11.0)
        on_line = int(py + wave) % 3 == 0
    if on_line:
        level -= 2 + 6 * (1 - t)
    # Streaks of cloud.
    cloud = noise2(px / 60.0, py / 7.0, 5)
    if cloud > 0.62 and py < HORIZON - 40:
        level += (cloud - 0.62) * 30
    return SKY.index(dither(level, x, y))


def haze_pixel(px, py, top, x, y):
    depth = py - top
    level = 8 + depth * 0.22 + 6 * noise2(px / 14.0, py / 14.0, 7)
    # Diagonal hatching on the mountain faces, thicker on the shadow side of each slope.
    slope = far_ridge(px + 2) - far_ridge(px - 2)
    if (px + py) % 4 == 0 or (slope > 0 and (px - py) % 5 == 0):
        level -= 7
    if depth < 1.5:
        level = 2
    return HAZE.index(dither(level, x, y))


def hill_pixel(px, py, top, x, y):
    depth = py - top
    level = 20 - depth * 0.35 + 8 * (noise2(px / 9.0, py / 6.0, 13) - 0.5)
    # Contour hatching that follows the hill's outline.
    if int(depth) % 4 == 0:
        level -= 9
    if (px * 7 + py * 3) % 11 == 0:
        level -= 5
    if depth < 1.2:
        level = 1
    return HILL.index(dither(level, x, y))


def rock_pixel(px, py, top, x, y):
    depth = py - top
    shade = 16 + 10 * (noise2(px / 6.0, py / 5.0, 17) - 0.5) - depth * 0.25
    if px > LIGHTHOUSE_X:
        shade -= 5
    if (px - 2 * py) % 6 == 0:
        shade -= 8
    if depth < 1.0:
        shade = 2
    return ROCK.index(dither(shade, x, y))


def water_pixel(px, py, x, y):
    d = py - HORIZON
    level = 14 - d * 0.12
    # Ripples: short horizontal dashes that grow with nearness.
    dash = noise2(px / (3.0 + d * 0.15), py / 1.5, 19)
    if dash > 0.68:
        level += 7
    elif dash < 0.25:
        level -= 6
    if py % 2 == 0:
        level -= 1.5
    # The sun's reflection: a broken column of warm dashes below it.
    half = 10 + d * 0.35
    if abs(px - SUN_X) < half and dash > 0.45:
        return SUN.index(dither(12 - d * 0.08, x, y))
    # The lighthouse's reflection: a wavering dark stroke.
    if d < 60 and abs(px - LIGHTHOUSE_X - 2 * math.sin(py * 1.3)) < 5 - d * 0.06 and dash > 0.3:
        level -= 8
    return WATER.index(dither(level, x, y))


def draw_tree(cv, x, base, height, seed):
    """A small conifer of jagged tiers, drawn in dark greens with a lit side."""
    trunk = ROCK.index(4)
    cv.rect(x, base - 3, 1, 4, trunk)
    tiers = max(3, height // 5)
    for t in range(tiers):
        tier_top = base - height + t * height // (tiers + 1)
        tier_h = height // tiers + 3
        for r in range(tier_h):
            half = (r * (2 + t)) // (tier_h + 1) + (1 if hash2(t, r, seed) > 0.6 else 0)
            yy = tier_top + r
            for dx in range(-half, half + 1):
                lit = dx < 0 and (dx + r) % 2 == 0
                cv.put(x + dx, yy, HILL.index(9 if lit else 1))


def draw_trees(cv, near):
    positions = [(22, 20), (40, 26), (55, 18), (90, 24), (112, 17), (150, 22), (178, 15),
                 (205, 19), (230, 13), (255, 14)]
    for i, (px, h) in enumerate(positions):
        base = int(near[px]) + 4
        if base < HORIZON:
            draw_tree(cv, LX + px, LY + base, h, i + 41)


def draw_lighthouse(cv, rock):
    ax = LX + LIGHTHOUSE_X
    base = LY + int(rock[LIGHTHOUSE_X]) + 2
    top = base - 78
    height = base - top
    white = PAPER.index(46)
    shade_white = PAPER.index(34)
    red = ACCENT.index(0)
    shade_red = DARK_RED
    for yy in range(top, base):
        f = (yy - top) / height
        half = int(5 + 4 * f)
        band = ((yy - top) // 13) % 2
        for dx in range(-half, half + 1):
            lit = dx < half // 2
            if band:
                c = red if lit else shade_red
            else:
                c = white if lit else shade_white
            cv.put(ax + dx, yy, c)
        cv.put(ax - half - 1, yy, INK)
        cv.put(ax + half + 1, yy, INK)
    # Windows: two pixels tall, one a band.
    for k in range(1, 6):
        wy = top + k * 13 + 5
        cv.rect(ax - 1, wy, 2, 3, INK)
    # Gallery with a railing, the lamp room and its roof.
    cv.rect(ax - 9, top - 1, 19, 2, INK)
    for dx in range(-9, 10, 2):
        cv.put(ax + dx, top - 3, INK)
        cv.put(ax + dx, top - 2, INK)
    cv.rect(ax - 9, top - 4, 19, 1, INK)
    cv.rect(ax - 5, top - 12, 11, 8, SUN.index(15))
    for dx in (-5, -2, 1, 4):
        cv.rect(ax + dx, top - 12, 1, 8, INK)
    cv.rect(ax - 6, top - 13, 13, 1, INK)
    for r in range(5):
        cv.rect(ax - 6 + r, top - 14 - r, 13 - 2 * r, 1, DARK_RED)
    cv.put(ax, top - 20, INK)
    cv.put(ax, top - 21, INK)
    # The beams: two wedges of fine rays from the lamp.
    lx, ly = ax, top - 8
    for k in range(9):
        for sign in (-1, 1):
            ang = (0.03 + 0.012 * k) * sign
            for d in range(12, 150, 1):
                xx = lx + int(sign * d)
                yy = ly - int(d * math.tan(ang) * sign)
                if (d + k) % 2 == 0 and 0 <= xx - LX < LW:
                    c = cv.get(xx, yy)
                    if SKY.first <= c < SKY.first + SKY.count:
                        cv.put(xx, yy, SKY.index(c - SKY.first + 9))


def draw_boat(cv):
    bx = LX + 250
    by = LY + HORIZON + 28
    hull = ROCK.index(3)
    for r in range(5):
        cv.rect(bx - 14 + r, by + r, 29 - 2 * r, 1, hull)
    cv.rect(bx, by - 34, 1, 34, INK)
    sail = PAPER.index(45)
    sail_shade = PAPER.index(33)
    for r in range(31):
        w = r * 14 // 31
        cv.rect(bx + 1, by - 33 + r, w, 1, sail)
        w2 = r * 9 // 31
        cv.rect(bx - w2, by - 30 + r, w2, 1, sail_shade)
    cv.rect(bx + 1, by - 34, 4, 1, RED)
    # Reflection: broken dark strokes below the hull.
    for r in range(6, 26, 2):
        w = 12 - r // 3
        off = int(2 * math.sin(r))
        cv.rect(bx - w // 2 + off, by + r, max(1, w), 1, WATER.index(3))


def draw_birds(cv):
    for bx, by, s in ((150, 40, 3), (165, 48, 2), (182, 36, 3), (300, 62, 2), (320, 55, 3),
                      (96, 70, 2)):
        x = LX + bx
        y = LY + by
        for d in range(s + 1):
            cv.put(x - d, y - (d if d < s else s - 1), INK)
            cv.put(x + d, y - (d if d < s else s - 1), INK)


# The blueprint panel.
BX, BY, BW, BH = 12, 348, SHOWN_W - 24, 254


def bp(level):
    return BLUEPRINT.index(level)


def draw_blueprint(cv):
    for y in range(BY, BY + BH):
        for x in range(BX, BX + BW):
            gx = x - BX
            gy = y - BY
            level = 5 + 1.5 * noise2(x / 23.0, y / 23.0, 29)
            if gx % 50 == 0 or gy % 50 == 0:
                level = 12
            elif gx % 10 == 0 or gy % 10 == 0:
                level = 8.5
            cv.px[y * WIDTH + x] = bp(dither(level, x, y))
    cv.frame(BX - 1, BY - 1, BW + 2, BH + 2, INK)
    cv.frame(BX - 3, BY - 3, BW + 6, BH + 6, INK)
    text(cv, BX + 6, BY + 5, "FIG. 2   TEST PATTERNS FOR THE GLASS", bp(30))
    text(cv, BX + BW - 6 - text_width("SCALE 1:1"), BY + 5, "SCALE 1:1", bp(24))
    draw_zone_plate(cv, BX + 78, BY + 88, 62)
    draw_star(cv, BX + 218, BY + 88, 62)
    draw_checkers(cv, BX + 300, BY + 24)
    draw_bar_groups(cv, BX + 448, BY + 24)
    draw_swatches(cv, BX + 10, BY + 178)
    draw_ruler(cv, BX + 10, BY + 222, BW - 20)


def supersampled(cx, cy, r, x, y, f):
    """Average of f over a 4 x 4 grid inside pixel (x, y), for points inside the circle."""
    total = 0.0
    inside = 0
    for sy in range(4):
        for sx in range(4):
            dx = x + (sx + 0.5) / 4 - cx - 0.5
            dy = y + (sy + 0.5) / 4 - cy - 0.5
            if dx * dx + dy * dy <= r * r:
                total += f(dx, dy)
                inside += 1
    return total, inside


def blend_disc(cv, cx, cy, r, f):
    """Fills a disc with f (0..1, light) in blueprint levels, antialiased at the rim."""
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            total, inside = supersampled(cx, cy, r, x, y, f)
            if inside == 0:
                continue
            base = cv.get(x, y) - BLUEPRINT.first
            value = total / inside
            level = 2 + value * 29
            level = (level * inside + base * (16 - inside)) / 16
            cv.put(x, y, bp(dither(level, x, y)))


def draw_zone_plate(cv, cx, cy, r):
    # Rings whose spacing shrinks to 3 pixels at the rim: the glass resolves what the eye
    # sees as moire.
    k = math.pi / (3.0 * r)

    def f(dx, dy):
        return 0.5 + 0.5 * math.cos(k * (dx * dx + dy * dy))
    blend_disc(cv, cx, cy, r, f)
    cv.circle(cx, cy, r + 2, bp(28))
    label(cv, cx, cy + r + 6, "ZONE PLATE  R 62")
    dimension_h(cv, cx - r, cx + r, cy - r - 5)


def draw_star(cv, cx, cy, r):
    spokes = 24

    def f(dx, dy):
        a = math.atan2(dy, dx)
        return 1.0 if math.sin(a * spokes) > 0 else 0.0
    blend_disc(cv, cx, cy, r, f)
    cv.circle(cx, cy, r + 2, bp(28))
    for rr in (15, 30, 45):
        cv.circle(cx, cy, rr, bp(14))
    label(cv, cx, cy + r + 6, "STAR  24 SPOKES")
    dimension_h(cv, cx - r, cx + r, cy - r - 5)


def label(cv, cx, y, s):
    text(cv, cx - text_width(s) // 2, y, s, bp(29))


def dimension_h(cv, x0, x1, y):
    """A dimension line with arrow heads between x0 and x1."""
    c = bp(24)
    cv.rect(x0, y, x1 - x0 + 1, 1, c)
    for d in range(1, 4):
        cv.rect(x0 + d, y - d, 1, 2 * d + 1, c)
        cv.rect(x1 - d, y - d, 1, 2 * d + 1, c)
    cv.rect(x0, y - 4, 1, 9, c)
    cv.rect(x1, y - 4, 1, 9, c)


def draw_checkers(cv, x0, y0):
    sizes = [1, 2, 3, 4, 6, 8]
    light, dark = bp(30), bp(3)
    for i, s in enumerate(sizes):
        x = x0 + (i % 3) * 46
        y = y0 + (i // 3) * 62
        for yy in range(40):
            for xx in range(40):
                cv.put(x + xx, y + yy, light if ((xx // s) + (yy // s)) % 2 == 0 else dark)
        cv.frame(x - 1, y - 1, 42, 42, bp(26))
        label(cv, x + 20, y + 44, "%d PX" % s)


def draw_bar_groups(cv, x0, y0):
    """Groups of three bars, vertical and horizontal, from 4 pixels down to 1."""
    light = bp(30)
    x = x0
    y = y0
    for width in (4, 3, 2, 1):
        period = 2 * width
        # Three vertical bars, five widths tall.
        for b in range(3):
            cv.rect(x + b * period, y, width, 5 * width, light)
        # Three horizontal bars beside them.
        hx = x + 3 * period + width
        for b in range(3):
            cv.rect(hx, y + b * period, 5 * width, width, light)
        text(cv, hx + 5 * width + 4, y, str(width), bp(24))
        y += 5 * width + 9
    # A fan of lines converging to a point: each one pixel wide.
    fx, fy = x0 + 4, y0 + 110
    for k in range(11):
        cv.line(fx, fy, fx + 120, fy - 20 + k * 4, bp(27))
    label(cv, x0 + 62, fy + 25, "BARS AND FAN")


def draw_swatches(cv, x0, y0):
    """Every ramp of the palette as a strip of its entries, and the single colours."""
    x = x0
    for ramp in RAMPS:
        if ramp is ACCENT:
            continue
        w = ramp.count * 2
        for i in range(ramp.count):
            cv.rect(x + 2 * i, y0, 2, 14, ramp.first + i)
        cv.frame(x - 1, y0 - 1, w + 2, 16, bp(26))
        x += w + 6
    y = y0 + 22
    x = x0
    for i in range(ACCENT.count):
        cv.rect(x, y, 14, 10, ACCENT.first + i)
        cv.frame(x - 1, y - 1, 16, 12, bp(26))
        x += 19
    text(cv, x + 4, y + 2, "THE PALETTE, ENTRY BY ENTRY", bp(29))


def draw_ruler(cv, x0, y0, length):
    """A scale with a tick every 2 pixels, longer ones every 10 and numbered every 50."""
    body = bp(28)
    ink = bp(2)
    cv.rect(x0, y0, length, 22, body)
    cv.frame(x0, y0, length, 22, ink)
    for i in range(0, length - 1, 2):
        if i % 50 == 0:
            h = 10
        elif i % 10 == 0:
            h = 6
        else:
            h = 3
        cv.rect(x0 + i, y0 + 1, 1, h, ink)
        if i % 50 == 0 and i + 90 < length:
            text(cv, x0 + i + 2, y0 + 12, str(i), ink, font=FONT3, advance=4)
    text(cv, x0 + length - 48, y0 + 12, "PIXELS 1:1", ink, font=FONT3, advance=4)


# The small print.
TX, TY = 14, 610
SMALL_PRINT = [
    "A glass of one and a half powers shows the middle of its field half as large again, and",
    "more towards the rim, where the dome bends the rays most steeply. Hold it over the rings,",
    "the star and the smallest checkers above: what the eye takes for grey is a pattern of single",
    "points. The bars of one pixel split into three clean lines; the print below, too small to",
    "read unaided, becomes legible. Nothing on this plate was scanned: each point was computed.",
]
MICRO = ("MICRO PRINT  3 X 5 POINTS  THIS LINE IS MEANT FOR THE GLASS ALONE  "
         "0123456789  THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG  ")


def draw_small_print(cv):
    text(cv, TX, TY, "FIG. 3   SMALL PRINT", INK)
    cv.rect(TX, TY + 9, 120, 1, INK)
    y = TY + 14
    for line in SMALL_PRINT:
        text(cv, TX, y, line, INK)
        y += 10
    y += 2
    end = TX + 580
    # As many whole words of the micro print as the line holds.
    s = (MICRO * 3)[:(end - TX) // 4 + 1]
    s = s[:s.rfind(' ')].rstrip()
    text(cv, TX, y, s, INK, font=FONT3, advance=4)
    # A leader of dots: alternate pixels.
    for xx in range(TX, end, 2):
        cv.put(xx, y + 8, INK_MID)


# The plaque under the captions: a calm dark field so that colour 192 stands out.
PX0, PY0, PW, PH = 12, 694, SHOWN_W - 24, 92


def draw_plaque(cv):
    for y in range(PY0, PY0 + PH):
        for x in range(PX0, PX0 + PW):
            level = 1.5 + 1.2 * noise2(x / 17.0, y / 9.0, 37)
            cv.px[y * WIDTH + x] = bp(dither(level, x, y))
    # Guilloche: interlaced sine bands across the plaque, in dim blues.
    cy = PY0 + PH / 2
    for k in range(14):
        phase = k * math.pi / 7
        amp = 18 + 14 * math.sin(k * 0.9)
        prev = None
        for x in range(PX0 + 2, PX0 + PW - 2):
            t = (x - PX0) / 22.0
            y = cy + amp * math.sin(t + phase) * math.cos(t * 0.23 + phase * 0.5)
            yi = int(round(y))
            if prev is not None:
                lo, hi = min(prev, yi), max(prev, yi)
                for yy in range(lo, hi + 1):
                    if PY0 + 2 < yy < PY0 + PH - 2:
                        cv.put(x, yy, bp(7 + (k % 3)))
            prev = yi
    # Two rosettes at the ends.
    for rx in (PX0 + 28, PX0 + PW - 28):
        for k in range(18):
            a0 = k * math.pi / 9
            prev = None
            for s in range(0, 181):
                a = s * math.pi / 90
                rr = 14 + 10 * math.sin(3 * a + a0)
                x = int(round(rx + rr * math.cos(a)))
                y = int(round(cy + rr * math.sin(a)))
                cv.put(x, y, bp(10))
    cv.frame(PX0, PY0, PW, PH, bp(20))
    # Inside the plaque only dim lines: the captions cover most of it.
    cv.frame(PX0 + 3, PY0 + 3, PW - 6, PH - 6, bp(14))
    cv.frame(PX0 - 2, PY0 - 2, PW + 4, PH + 4, INK)


def render():
    cv = Canvas(WIDTH, HEIGHT, PAPER.index(PAPER_LEVEL))
    draw_paper(cv)
    draw_title(cv)
    draw_landscape(cv)
    draw_blueprint(cv)
    draw_small_print(cv)
    draw_plaque(cv)
    draw_sheet_border(cv)
    return cv


# --------------------------------------------------------------------------------------------
# PCX output: version 5, 8 bits, one plane, run-length encoded scan lines, 256-colour block.

def encode_scan_line(row):
    out = bytearray()
    i = 0
    n = len(row)
    while i < n:
        v = row[i]
        run = 1
        while i + run < n and run < 63 and row[i + run] == v:
            run += 1
        if run > 1 or v >= 0xC0:
            out.append(0xC0 | run)
        out.append(v)
        i += run
    return out


def to_8bit(v6):
    return (v6 << 2) | (v6 >> 4)


def write_pcx(path, cv, palette):
    bytes_per_line = cv.w + (cv.w & 1)
    header = bytearray(128)
    header[0] = 10                      # manufacturer
    header[1] = 5                       # version with a 256-colour palette
    header[2] = 1                       # run-length encoding
    header[3] = 8                       # bits per pixel per plane
    struct.pack_into('<HHHH', header, 4, 0, 0, cv.w - 1, cv.h - 1)
    struct.pack_into('<HH', header, 12, 72, 72)
    for i in range(16):
        header[16 + 3 * i:19 + 3 * i] = bytes(to_8bit(c) for c in palette[i])
    header[65] = 1                      # planes
    struct.pack_into('<HH', header, 66, bytes_per_line, 1)
    data = bytearray(header)
    for y in range(cv.h):
        row = cv.px[y * cv.w:(y + 1) * cv.w] + bytes(bytes_per_line - cv.w)
        data += encode_scan_line(row)
    data.append(0x0C)
    for c in palette:
        data += bytes(to_8bit(v) for v in c)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'data', 'tafi3.pcx')
    palette = build_palette()
    cv = render()
    used = set(cv.px)
    assert 0 not in used, "colour 0 is the lens's transparent colour"
    assert CAPTION_COLOUR not in used, "colour 192 belongs to the captions"
    write_pcx(path, cv, palette)


if __name__ == '__main__':
    main()
