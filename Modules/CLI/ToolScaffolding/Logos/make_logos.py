#!/usr/bin/python3.11
"""Writes the tool logos: a small picture of the letter T over blue
bands, with speckles whose number is tuned so that the base64 text
of the zlib-compressed pixels has the length the tools announce.

Usage: make_logos.py <output folder>
Writes TarnelLogo63x40.logo (4 bytes a pixel, 4988 characters) and
TarnelLogo33x40.logo (3 bytes a pixel, 2196 characters) and TarnelLogo40x40.logo
(3 bytes a pixel, 3080 characters). A .logo file holds
"width height pixelSize" on its first line and the base64 text on its second.
"""
import base64
import random
import sys
import zlib


def picture(width, height, pixel_size, speckles, seed):
    rng = random.Random(seed)
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            band = y // 8
            r, g, b = 30 + 20 * band, 60 + 25 * band, 140 + 10 * band
            on_bar = 4 <= y < 10 and 6 <= x < width - 6
            on_stem = y >= 10 and width // 2 - 4 <= x < width // 2 + 4
            if on_bar or on_stem:
                r, g, b = 240, 240, 235
            pixel = [r & 255, g & 255, b & 255, 255][:pixel_size]
            pixels.extend(pixel)
    # Speckles make the picture less compressible, one colour byte at a time.
    order = [i * pixel_size + c for i in range(width * height) for c in range(min(pixel_size, 3))]
    rng.shuffle(order)
    for i in order[:speckles]:
        pixels[i] = rng.randrange(256)
    return bytes(pixels)


def logo(width, height, pixel_size, length):
    for seed in range(5121, 5221):
        for speckles in range(width * height * 3 + 1):
            raw = picture(width, height, pixel_size, speckles, seed)
            text = base64.b64encode(zlib.compress(raw, 9)).decode("ascii")
            if len(text) == length:
                return text
            if len(text) > length:
                break
    raise SystemExit("no speckle count gives %d characters" % length)


def main():
    folder = sys.argv[1]
    for width, height, pixel_size, length in ((63, 40, 4, 4988), (33, 40, 3, 2196), (40, 40, 3, 3080)):
        text = logo(width, height, pixel_size, length)
        name = "%s/TarnelLogo%dx%d.logo" % (folder, width, height)
        with open(name, "w", encoding="ascii") as f:
            f.write("%d %d %d\n%s\n" % (width, height, pixel_size, text))


if __name__ == "__main__":
    main()
