#!/usr/bin/env python3
"""Draws docs/font_sample_sheet.png: the three fonts as the program ships them, for judging them
at a glance. All 2,350 KS C 5601 syllables in code order (25 rows of 94, composed from the jamo
font), the built-in 8x16 ASCII font, the file font "data.fnt", and mixed lines with the bottom-line
alignment of the string drawing. The sheet is drawn at 1:1 and shown enlarged two times.

Usage: tools/make_font_sample_sheet.py [output]   (python3 standard library only)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import font_tools  # noqa: E402

ASCII = "".join(chr(c) for c in range(0x21, 0x7F))
MIXED = [
    ("Loupe 돋보기: 한글과 English를 함께 씁니다.", False),
    ("To Exit, Press ESC key ! 끝내려면 ESC", True),
    ("Hangul 한글 and ASCII side by side", True),
]
SENTENCES = [
    "오늘은 날씨가 맑고 바람이 시원합니다",
    "다람쥐가 도토리를 물고 나무 위로 올라갔다",
    "괜찮다고 말했지만 마음은 몹시 무거웠다",
]


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(font_tools.ROOT, "docs", "font_sample_sheet.png")
    fonts = font_tools.Fonts()
    margin, gap = 8, 12
    width = margin * 2 + 94 * 16
    height = margin + 16 + 25 * 16 + gap + 16 + 2 * 16 + gap + 3 * 32 + gap + 3 * 16 + gap + \
        len(MIXED) * 36 + margin
    canvas = font_tools.Canvas(width, height)
    y = margin
    font_tools.draw_line(canvas, fonts, margin, y, "KS C 5601 Hangul syllables, rows B0..C8, composed from the 400 jamo glyphs")
    y += 16
    syllables = [bytes([b1, b2]).decode("euc_kr") for b1 in range(0xB0, 0xC9) for b2 in range(0xA1, 0xFF)]
    for i, ch in enumerate(syllables):
        canvas.bitmap(margin + (i % 94) * 16, y + (i // 94) * 16, fonts.syllable(ch))
    y += 25 * 16 + gap

    font_tools.draw_line(canvas, fonts, margin, y, "Built-in ASCII font, 8 x 16")
    y += 16
    font_tools.draw_line(canvas, fonts, margin, y, ASCII[:47])
    font_tools.draw_line(canvas, fonts, margin, y + 16, ASCII[47:])
    y += 2 * 16 + gap

    font_tools.draw_line(canvas, fonts, margin, y, "File font data.fnt, 16 x 32, capitals 32 x 32")
    y += 16
    font_tools.draw_line(canvas, fonts, margin, y, ASCII[:32] + " " + ASCII[58:], large_ascii=True)
    font_tools.draw_line(canvas, fonts, margin, y + 32, ASCII[32:58], large_ascii=True)
    font_tools.draw_line(canvas, fonts, margin, y + 64, "The quick brown fox jumps over the lazy dog.", large_ascii=True)
    y += 3 * 32 + gap

    for sentence in SENTENCES:
        font_tools.draw_line(canvas, fonts, margin, y, sentence)
        y += 16
    y += gap

    for text, large in MIXED:
        # A faint band shows the cell rows of the line; Hangul stands on the letters' bottom row.
        line_height = 32 if large else 16
        canvas.fill(margin, y, margin + font_tools.line_width(text, large), y + line_height, 235)
        font_tools.draw_line(canvas, fonts, margin, y, text, large_ascii=large)
        y += line_height + 4

    canvas.scaled(2).save_png(output)


if __name__ == "__main__":
    main()
