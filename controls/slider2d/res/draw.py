#!/usr/bin/env python3
# Draws the 2-D slider's built-in bitmaps, 24 bits each; run it from this folder to write them again.
#   bitmap204.bmp  the slide: a pale field with a grid, 64 x 64 (tiles seamlessly)
#   bitmap206.bmp  the button: a shaded grey knob, 16 x 16, black outside the knob
#   bitmap205.bmp  the button's mask: black on the knob, white around it
#   bitmap1.bmp    the toolbox picture: a knob on a small grid, 16 x 16
import math
import struct


def write_bmp(path, width, height, pixel):
    stride = (width * 3 + 3) // 4 * 4
    rows = b""
    for y in range(height - 1, -1, -1):
        row = b"".join(struct.pack("BBB", *reversed(pixel(x, y))) for x in range(width))
        rows += row + b"\0" * (stride - width * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def slide(x, y):
    if x % 16 == 0 or y % 16 == 0:
        return (0x90, 0xA8, 0xC0)
    return (0xE4, 0xEC, 0xF4)


def on_knob(x, y):
    return math.hypot(x - 7.5, y - 7.5) <= 7.6


def button(x, y):
    if not on_knob(x, y):
        return (0, 0, 0)
    # Lit from the upper left.
    d = math.hypot(x - 5, y - 5)
    shade = int(max(0x60, 0xF0 - d * 12))
    if math.hypot(x - 7.5, y - 7.5) > 6.6:
        return (0x30, 0x30, 0x30)
    return (shade, shade, shade)


def mask(x, y):
    return (0, 0, 0) if on_knob(x, y) else (0xFF, 0xFF, 0xFF)


def toolbox(x, y):
    if math.hypot(x - 9.5, y - 6.5) <= 4.2:
        return (0x50, 0x50, 0x50)
    return slide(x * 2, y * 2)


write_bmp("bitmap204.bmp", 64, 64, slide)
write_bmp("bitmap206.bmp", 16, 16, button)
write_bmp("bitmap205.bmp", 16, 16, mask)
write_bmp("bitmap1.bmp", 16, 16, toolbox)
