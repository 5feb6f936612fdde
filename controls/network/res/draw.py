#!/usr/bin/env python3
"""Draws the network control's pictures: the toolbox bitmap (bitmap1.bmp, 16 x 16, 24 bits) and the
design-time icon (icon10.ico, 32 x 32, 32 bits): two computers joined by a cable to a network line.
Run it from this folder after changing the art: python3 draw.py"""
import struct

FACE, DARK, SCREEN, CABLE, WHITE = (192, 192, 192), (64, 64, 64), (0, 128, 128), (0, 0, 160), (255, 255, 255)


def draw(size):
    img = [[None] * size for _ in range(size)]
    s = size / 32.0

    def box(x0, y0, x1, y1, c):
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                img[y][x] = c
    for left in (2, 18):
        box(left, 3, left + 12, 13, DARK)        # monitor
        box(left + 1, 4, left + 11, 12, SCREEN)  # screen
        box(left + 4, 13, left + 8, 15, DARK)    # stand
        box(left + 1, 15, left + 11, 18, FACE)   # base
        box(left + 5, 18, left + 7, 25, CABLE)   # cable down
    box(2, 25, 30, 27, CABLE)                    # network line
    return img


def bmp(path, size):
    img = draw(size)
    stride = (size * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(img):
        line = bytearray()
        for c in row:
            r, g, b = c or FACE
            line += bytes((b, g, r))
        pixels += line + bytes(stride - len(line))
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 3780, 3780, 0, 0))
        f.write(pixels)


def ico(path, size):
    img = draw(size)
    xor = bytearray()
    for row in reversed(img):
        for c in row:
            xor += bytes((0, 0, 0, 0)) if c is None else bytes((c[2], c[1], c[0], 255))
    and_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(img):
        bits = bytearray(and_stride)
        for x, c in enumerate(row):
            if c is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    dib = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0) + xor + mask
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(dib), 22))
        f.write(dib)


bmp("bitmap1.bmp", 16)
ico("icon10.ico", 32)
