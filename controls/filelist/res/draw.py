#!/usr/bin/env python3
# Draws the file list module's toolbox bitmap (resource 1): a white list with a grey title strip and
# lines of dark text stubs in two columns, 16 x 16, 24 bits. Run it from this folder to write
# bitmap1.bmp again.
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


def icon(x, y):
    if x in (0, 15) or y in (0, 15):
        return (0x40, 0x40, 0x40)
    if y <= 3:
        return (0xC0, 0xC0, 0xC0)
    if y == 4:
        return (0x80, 0x80, 0x80)
    if x == 9:
        return (0xA0, 0xA0, 0xA0)
    if y % 3 == 0 and (2 <= x <= 7 or 11 <= x <= 13):
        return (0x00, 0x00, 0x80) if y == 9 else (0x20, 0x20, 0x20)
    return (0xFF, 0xFF, 0xFF)


write_bmp("bitmap1.bmp", 16, 16, icon)
