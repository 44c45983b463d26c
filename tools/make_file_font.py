#!/usr/bin/env python3
"""Writes data/data.fnt, the demonstration's large ASCII font, from the DejaVu fonts.

The file is a three-block font without header, 7,680 bytes:
  bytes    0..2047  '!'..'@'  32 glyphs of 16x32, 64 bytes each
  bytes 2048..4351  '['..'~'  36 glyphs of 16x32
  bytes 4352..7679  'A'..'Z'  26 glyphs of 32x32, 128 bytes each
Rows top first, the leftmost pixel in the most significant bit. The narrow glyphs are DejaVu Sans
Mono Bold, the capitals DejaVu Sans widened to fill more of their double-width cells; sizes,
widening and threshold give both the same stroke weight (four pixels) and one baseline (row 25 is
the lowest row of the capitals and digits, descenders reach row 31).

Needs python3-pil and fonts-dejavu-core (Debian). Usage: tools/make_file_font.py [output]
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

FONTS = "/usr/share/fonts/truetype/dejavu/"
NARROW_FONT, NARROW_SIZE = FONTS + "DejaVuSansMono-Bold.ttf", 27
# A lower threshold for the smaller glyphs brings their strokes to the capitals' weight.
NARROW_THRESHOLD = 96
CAPITAL_FONT, CAPITAL_SIZE = FONTS + "DejaVuSans.ttf", 31
# The capitals have cells twice as wide as the other glyphs; they are drawn a little wider.
CAPITAL_WIDEN = 1.3
BASELINE = 26  # first row below the capitals and digits
HEIGHT = 32


def render(ch, font, width, widen=1.0, threshold=128):
    """The character on a width x 32 cell, centred, on the common baseline, as rows of bits.
    `widen` stretches the drawing sideways (at most to the cell's width less one blank column)."""
    big = Image.new("L", (width * 3, HEIGHT), 0)
    draw = ImageDraw.Draw(big)
    draw.text((width, BASELINE), ch, font=font, fill=255, anchor="ls")
    left, top, right, bottom = big.getbbox() or (width, 0, width, 0)
    ink = right - left
    target = min(width - 2, max(ink, round(ink * widen)))
    if target != ink:
        drawing = big.crop((left, 0, right, HEIGHT)).resize((target, HEIGHT), Image.LANCZOS)
    else:
        drawing = big.crop((left, 0, right, HEIGHT))
    cell = Image.new("L", (width, HEIGHT), 0)
    cell.paste(drawing, ((width - target) // 2, 0))
    return [[1 if cell.getpixel((x, y)) >= threshold else 0 for x in range(width)] for y in range(HEIGHT)]


def pack(rows):
    out = bytearray()
    for row in rows:
        for k in range(0, len(row), 8):
            out.append(sum(bit << (7 - i) for i, bit in enumerate(row[k:k + 8])))
    return out


def build():
    narrow = ImageFont.truetype(NARROW_FONT, NARROW_SIZE)
    capital = ImageFont.truetype(CAPITAL_FONT, CAPITAL_SIZE)
    data = bytearray()
    for code in list(range(0x21, 0x41)) + list(range(0x5B, 0x7F)):
        data += pack(render(chr(code), narrow, 16, threshold=NARROW_THRESHOLD))
    for code in range(0x41, 0x5B):
        data += pack(render(chr(code), capital, 32, CAPITAL_WIDEN, threshold=NARROW_THRESHOLD))
    assert len(data) == 7680
    return bytes(data)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "data.fnt")
    with open(output, "wb") as f:
        f.write(build())


if __name__ == "__main__":
    main()
