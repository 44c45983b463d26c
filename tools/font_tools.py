"""Reading the program's fonts as shipped and drawing with them, for the sample sheet and the
legibility measurement (python3 standard library only).

The fonts are read from what the program is built from: text/builtin_hangul_font.cpp,
text/builtin_ascii_font.cpp and data/data.fnt. Syllables are composed with the same set-choice
rules as the program (hangul_font_design.syllable_glyph_indices).
"""
import os
import re
import struct
import zlib

import hangul_font_design

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def _bytes_of_cpp_array(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body = text[text.index("= {") + 3:text.rindex("};")]
    body = re.sub(r"//[^\n]*", "", body)
    return bytes(int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{2})", body))


def glyph_bits(block, offset, width, height):
    """Rows of 0/1 of the width x height glyph at byte `offset` of the block."""
    wb = width // 8
    return [[(block[offset + y * wb + x // 8] >> (7 - x % 8)) & 1 for x in range(width)] for y in range(height)]


class Fonts:
    def __init__(self, root=ROOT):
        self.jamo = _bytes_of_cpp_array(os.path.join(root, "text", "builtin_hangul_font.cpp"))
        self.ascii = _bytes_of_cpp_array(os.path.join(root, "text", "builtin_ascii_font.cpp"))
        with open(os.path.join(root, "data", "data.fnt"), "rb") as f:
            self.file_font = f.read()
        assert len(self.jamo) == 12800 and len(self.ascii) == 1504 and len(self.file_font) == 7680

    def syllable(self, ch):
        """The 16x16 cell of a precomposed syllable, composed from the jamo glyphs."""
        initial, medial, final = hangul_font_design.jamo_of(ch)
        cell = [[0] * 16 for _ in range(16)]
        for g in hangul_font_design.syllable_glyph_indices(initial, medial, final):
            for y, row in enumerate(glyph_bits(self.jamo, g * 32, 16, 16)):
                for x, bit in enumerate(row):
                    cell[y][x] |= bit
        return cell

    def small_ascii(self, ch):
        return glyph_bits(self.ascii, (ord(ch) - 0x21) * 16, 8, 16)

    def large_ascii(self, ch):
        """A glyph of the three-block file font: 16x32, capitals 32x32."""
        c = ord(ch)
        if 0x41 <= c <= 0x5A:
            return glyph_bits(self.file_font, 4352 + (c - 0x41) * 128, 32, 32)
        if c < 0x41:
            return glyph_bits(self.file_font, (c - 0x21) * 64, 16, 32)
        return glyph_bits(self.file_font, 2048 + (c - 0x5B) * 64, 16, 32)


def is_hangul(ch):
    return 0xAC00 <= ord(ch) <= 0xD7A3


class Canvas:
    """A grey-level image, 255 white."""

    def __init__(self, width, height, background=255):
        self.width, self.height = width, height
        self.pixels = bytearray([background]) * (width * height)

    def put(self, x, y, value=0):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = value

    def bitmap(self, x, y, rows, value=0):
        for dy, row in enumerate(rows):
            for dx, bit in enumerate(row):
                if bit:
                    self.put(x + dx, y + dy, value)

    def fill(self, x0, y0, x1, y1, value):
        for y in range(max(0, y0), min(self.height, y1)):
            self.pixels[y * self.width + max(0, x0):y * self.width + min(self.width, x1)] = \
                bytes([value]) * (min(self.width, x1) - max(0, x0))

    def scaled(self, factor):
        out = Canvas(self.width * factor, self.height * factor)
        for y in range(self.height):
            row = self.pixels[y * self.width:(y + 1) * self.width]
            wide = bytes(b for b in row for _ in range(factor))
            for k in range(factor):
                start = (y * factor + k) * out.width
                out.pixels[start:start + out.width] = wide
        return out

    def save_png(self, path):
        raw = b"".join(b"\x00" + bytes(self.pixels[y * self.width:(y + 1) * self.width]) for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 0, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def draw_line(canvas, fonts, x, y, text, large_ascii=False, align=True):
    """Draws a mixed line as the program's string drawing does: Hangul 16 wide, capitals and other
    letters by the current ASCII font's advances, the shorter kind lowered onto the taller one's
    bottom line when the line is mixed and `align` is set. Returns the pen's end."""
    ascii_height = 32 if large_ascii else 16
    mixed = any(is_hangul(c) for c in text) and any(not is_hangul(c) for c in text)
    hangul_offset = ascii_height - 16 if (mixed and align) else 0
    pen = x
    for ch in text:
        if is_hangul(ch):
            canvas.bitmap(pen, y + hangul_offset, fonts.syllable(ch))
            pen += 16
        elif ch == " " or not (0x21 <= ord(ch) <= 0x7E):
            pen += 16 if large_ascii else 8
        elif large_ascii:
            canvas.bitmap(pen, y, fonts.large_ascii(ch))
            pen += 32 if "A" <= ch <= "Z" else 16
        else:
            canvas.bitmap(pen, y, fonts.small_ascii(ch))
            pen += 8
    return pen


def line_width(text, large_ascii=False):
    width = 0
    for ch in text:
        if is_hangul(ch):
            width += 16
        elif large_ascii and "A" <= ch <= "Z":
            width += 32
        else:
            width += 16 if large_ascii else 8
    return width
