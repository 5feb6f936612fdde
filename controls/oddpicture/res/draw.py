#!/usr/bin/env python3
"""Draws the odd picture's toolbox picture (bitmap1.bmp, 16 x 16, 24 bits): a star-shaped picture
on a button face. Run it from this folder after changing the art: python3 draw.py"""
import math
import struct

SIZE = 16
FACE, FILL, EDGE = (192, 192, 192), (255, 200, 0), (128, 64, 0)


def inside(x, y):
    dx, dy = x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    return r < 4.0 + 3.5 * (0.5 + 0.5 * math.cos(5 * a))


img = [[FILL if inside(x, y) else FACE for x in range(SIZE)] for y in range(SIZE)]
for y in range(SIZE):
    for x in range(SIZE):
        if img[y][x] == FILL and any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            img[y][x] = EDGE

stride = (SIZE * 3 + 3) & ~3
pixels = bytearray()
for row in reversed(img):
    line = bytearray()
    for r, g, b in row:
        line += bytes((b, g, r))
    pixels += line + bytes(stride - len(line))
with open("bitmap1.bmp", "wb") as f:
    f.write(struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels), 3780, 3780, 0, 0))
    f.write(pixels)
