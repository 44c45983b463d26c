#!/usr/bin/python3
"""Writes the PCX fixtures of the picture reader's tests with two independent encoders.

Each source picture is made here, deterministically, and kept as a binary PPM (the reference
the tests compare with); ImageMagick's convert and Pillow then encode it as 256-colour PCX.
Run from this folder; needs Debian's imagemagick and python3-pil. The output is committed.
"""
import subprocess

from PIL import Image


def colour(i):
    # 256 distinct colours spread over the whole 8-bit range of each component.
    return ((i * 37) % 256, (i * 101 + 17) % 256, (255 - i) % 256)


def picture(width, height):
    """Indices with flat stretches (runs, some longer than 63) and a noisy band (literals)."""
    state = 12345
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            if y % 5 == 4:
                state = (state * 1103515245 + 12345) % 2**31
                pixels.append((state >> 16) % 256)
            else:
                pixels.append((y * 7 + x // 70 * 50 + 190) % 256)
    return pixels


def write_ppm(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        for index in pixels:
            f.write(bytes(colour(index)))


def main():
    for width, height in ((37, 23), (130, 20)):
        name = "source_%dx%d" % (width, height)
        pixels = picture(width, height)
        write_ppm(name + ".ppm", width, height, pixels)
        image = Image.frombytes("P", (width, height), bytes(pixels))
        image.putpalette([c for i in range(256) for c in colour(i)])
        image.save("pillow_%dx%d.pcx" % (width, height))
        subprocess.run(["convert", name + ".ppm", "-type", "Palette",
                        "imagemagick_%dx%d.pcx" % (width, height)], check=True)


if __name__ == "__main__":
    main()
