#!/usr/bin/env python3
"""Draws the check box's toolbox picture (bitmap1.bmp, 16 x 16, 24 bits): a sunken box with a cross
on a button face. Run it from this folder after changing the art: python3 draw_toolbox.py"""
import struct

SIZE = 16
FACE, SHADOW, LIGHT, WHITE, BLACK = (192, 192, 192), (128, 128, 128), (255, 255, 255), (255, 255, 255), (0, 0, 0)

img = [[FACE] * SIZE for _ in range(SIZE)]
x0, y0, s = 1, 1, 13
for i in range(s):
    img[y0][x0 + i] = SHADOW          # top
    img[y0 + i][x0] = SHADOW          # left
    img[y0 + s - 1][x0 + i] = LIGHT   # bottom
    img[y0 + i][x0 + s - 1] = LIGHT   # right
for y in range(y0 + 1, y0 + s - 1):
    for x in range(x0 + 1, x0 + s - 1):
        img[y][x] = BLACK if (y in (y0 + 1,) or x in (x0 + 1,)) else WHITE
for i in range(3, s - 3):
    img[y0 + i][x0 + i] = BLACK
    img[y0 + i][x0 + s - 1 - i] = BLACK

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
