#!/usr/bin/env python3
# Draws the directory module's bitmaps, 16 x 16, 24 bits. Run it from this folder to write them again.
#   bitmap1.bmp       toolbox: a white list with an indented chain of small folders
#   bitmap10300/10301 closed folder, normal and selected (on the darker background)
#   bitmap10302/10303 open folder
#   bitmap10304/10305 open folder of the current directory: a white sheet with a blue line stands in it
# The pictures share one outline so a column of lines reads as a tree. Distinct pixels (tests read
# them): (8, 5) is the closed folder's body, the open folder's dark inside, the current folder's sheet.
import struct

BG = (0xC0, 0xC0, 0xC0)       # normal background: the light grey of a line
BG_SEL = (0x80, 0x80, 0x80)   # selected background: the darker grey of a selected line
OUTLINE = (0x80, 0x60, 0x00)
BODY = (0xE0, 0xC0, 0x40)
INSIDE = (0xA0, 0x80, 0x20)
FLAP = (0xF8, 0xE0, 0x90)
SHEET = (0xFF, 0xFF, 0xFF)
LINE = (0x00, 0x00, 0xC0)


def write_bmp(path, pixel):
    width = height = 16
    stride = (width * 3 + 3) // 4 * 4
    rows = b""
    for y in range(height - 1, -1, -1):
        row = b"".join(struct.pack("BBB", *reversed(pixel(x, y))) for x in range(width))
        rows += row + b"\0" * (stride - width * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def closed(x, y, bg):
    # Tab on the upper left, body below it.
    if 2 <= y <= 3 and 1 <= x <= 6:
        return OUTLINE if y == 2 or x in (1, 6) else BODY
    if 4 <= y <= 13 and 1 <= x <= 14:
        return OUTLINE if y in (4, 13) or x in (1, 14) else BODY
    return bg


def flap_left(y):
    # The front flap leans back: its left edge moves right as it rises.
    return 1 + (13 - y) // 2


def open_folder(x, y, bg):
    if 8 <= y <= 13 and flap_left(y) <= x <= 14:
        return OUTLINE if y in (8, 13) or x in (flap_left(y), 14) else FLAP
    if 2 <= y <= 3 and 1 <= x <= 6:
        return OUTLINE if y == 2 or x in (1, 6) else INSIDE
    if 4 <= y <= 13 and 1 <= x <= 13:
        return OUTLINE if y in (4, 13) or x in (1, 13) else INSIDE
    return bg


def current_folder(x, y, bg):
    if 3 <= y <= 8 and 4 <= x <= 11 and not (8 <= y and flap_left(y) <= x):
        if x in (4, 11) or y == 3:
            return OUTLINE
        return LINE if y == 5 and 6 <= x <= 9 else SHEET
    return open_folder(x, y, bg)


def toolbox(x, y):
    if x in (0, 15) or y in (0, 15):
        return (0x40, 0x40, 0x40)
    for row, indent in ((2, 1), (6, 3), (10, 5)):
        if row <= y <= row + 2 and indent <= x <= indent + 3:
            return OUTLINE if y == row + 2 or x in (indent, indent + 3) else BODY
        if y == row + 1 and indent + 5 <= x <= 13:
            return (0x20, 0x20, 0x20)
    return (0xFF, 0xFF, 0xFF)


write_bmp("bitmap1.bmp", toolbox)
for number, shape in ((10300, closed), (10302, open_folder), (10304, current_folder)):
    write_bmp("bitmap%d.bmp" % number, lambda x, y, s=shape: s(x, y, BG))
    write_bmp("bitmap%d.bmp" % (number + 1), lambda x, y, s=shape: s(x, y, BG_SEL))
