#!/usr/bin/env python3
"""Draws the sample sheets of the fonts as the program ships them, for judging them by eye:

  docs/font_sample_sheet.png    all 2,350 KS C 5601 syllables in code order (25 rows of 94,
                                composed from the jamo font), the built-in 8x16 ASCII font, the
                                file font "data.fnt", and mixed lines with the bottom-line
                                alignment of the string drawing; drawn 1:1, shown enlarged twice
  docs/hangul_syllables_1x.png  the 2,350 syllables 1:1, the jamo font above the reference font
  docs/hangul_syllables_4x.png  the same enlarged four times, each row of the jamo font over the
                                same row in the reference font

The reference is a precomposed 16-pixel KS C 5601 bitmap font in BDF form, by default the gulim16
font of Debian's xfonts-baekmuk (converted with pcf2bdf when the BDF is not at hand).

Usage: tools/make_font_sample_sheet.py [--reference-bdf FILE] [--output-dir DIR]
       (python3 standard library; pcf2bdf and xfonts-baekmuk for the reference)
"""
import argparse
import gzip
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import font_tools  # noqa: E402
import measure_hangul_ocr  # noqa: E402

REFERENCE_PCF = "/usr/share/fonts/X11/75dpi/gulim16.pcf.gz"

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


def ksc_syllables():
    return [bytes([b1, b2]).decode("euc_kr") for b1 in range(0xB0, 0xC9) for b2 in range(0xA1, 0xFF)]


def draw_font_sheet(fonts, output):
    margin, gap = 8, 12
    width = margin * 2 + 94 * 16
    height = margin + 16 + 25 * 16 + gap + 16 + 2 * 16 + gap + 3 * 32 + gap + 3 * 16 + gap + \
        len(MIXED) * 36 + margin
    canvas = font_tools.Canvas(width, height)
    y = margin
    font_tools.draw_line(canvas, fonts, margin, y, "KS C 5601 Hangul syllables, rows B0..C8, composed from the 400 jamo glyphs")
    y += 16
    for i, ch in enumerate(ksc_syllables()):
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


def draw_comparison(fonts, reference, output_1x, output_4x):
    """The syllables in both fonts: blocks one above the other at 1:1, rows interleaved at 4x."""
    syllables = ksc_syllables()
    margin, label = 8, 20
    block = label + 25 * 16
    canvas = font_tools.Canvas(margin * 2 + 94 * 16, margin * 2 + 2 * block + 8)
    for n, (title, cell_of) in enumerate((("Loupe jamo font", fonts.syllable),
                                           ("reference: gulim16 of xfonts-baekmuk", reference.__getitem__))):
        top = margin + n * (block + 8)
        font_tools.draw_line(canvas, fonts, margin, top, title)
        for i, ch in enumerate(syllables):
            canvas.bitmap(margin + (i % 94) * 16, top + label + (i // 94) * 16, cell_of(ch))
    canvas.save_png(output_1x)

    # At 4x a faint line under every pair of rows keeps the pairs apart.
    pair = 16 + 16 + 4
    canvas = font_tools.Canvas(4 + 94 * 16, 4 + 25 * pair)
    for i, ch in enumerate(syllables):
        x, top = 2 + (i % 94) * 16, 2 + (i // 94) * pair
        canvas.bitmap(x, top, fonts.syllable(ch))
        canvas.bitmap(x, top + 16, reference[ch])
    for row in range(25):
        canvas.fill(0, 2 + row * pair + 33, canvas.width, 2 + row * pair + 34, 215)
    canvas.scaled(4).save_png(output_4x)


def reference_font(path):
    if path:
        return measure_hangul_ocr.load_bdf(path)
    with tempfile.TemporaryDirectory() as directory:
        pcf, bdf = os.path.join(directory, "reference.pcf"), os.path.join(directory, "reference.bdf")
        with gzip.open(REFERENCE_PCF) as source, open(pcf, "wb") as target:
            target.write(source.read())
        subprocess.run(["pcf2bdf", "-o", bdf, pcf], check=True)
        return measure_hangul_ocr.load_bdf(bdf)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--reference-bdf", metavar="FILE", help=f"the reference font (default: {REFERENCE_PCF})")
    parser.add_argument("--output-dir", default=os.path.join(font_tools.ROOT, "docs"))
    args = parser.parse_args()
    fonts = font_tools.Fonts()
    draw_font_sheet(fonts, os.path.join(args.output_dir, "font_sample_sheet.png"))
    draw_comparison(fonts, reference_font(args.reference_bdf), os.path.join(args.output_dir, "hangul_syllables_1x.png"),
                    os.path.join(args.output_dir, "hangul_syllables_4x.png"))


if __name__ == "__main__":
    main()
