#!/usr/bin/env python3
# Draws the dial module's toolbox bitmap (resource 1): a grey knob with a red indicator on a light
# ground, 16 x 16, 24 bits. Run it from this folder to write bitmap1.bmp again.
import math
import struct


def write_bmp(path, width, height, pixel):
    stride = (width * 3 + 3) // 4 * 4
    rows = b""
    for y in range(height - 1, -1, -1):
        row = b"".join(struct.pack("BBB", *reversed(pixel(x, y))) for x in range(width))
        rows += row + b"\0" * (stride - width * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def knob(x, y):
    dx, dy = x - 7.5, y - 7.5
    r = math.hypot(dx, dy)
    if r > 7.2:
        return (0xE0, 0xE0, 0xE0)
    # Indicator pointing up and to the right, the dial's 50 % mark leaning on.
    a = math.atan2(-dy, dx)
    if 2.0 < r < 6.5 and abs(a - math.radians(60)) < 0.28:
        return (0xD0, 0x00, 0x00)
    if r > 6.2:
        return (0x40, 0x40, 0x40)
    return (0xA0, 0xA0, 0xA0)


write_bmp("bitmap1.bmp", 16, 16, knob)
