#!/usr/bin/env python3
# Draws the drive list module's bitmaps, 24 bits each. Run it from this folder to write them again.
#   bitmap1.bmp              toolbox, 16 x 16: a drive box over a drop-down field
#   bitmap10310-10319.bmp    28 x 16, pairs of normal and selected look (the selected one on the
#                            dark selection colour): removable, fixed disk, network drive, CD-ROM,
#                            RAM disk
import struct

FACE = (0xC0, 0xC0, 0xC0)      # the default fill colour (button face)
SELECTED = (0x00, 0x00, 0x80)  # the default selection colour (highlight)
DARK, GREY, LIGHT, WHITE = (0x40, 0x40, 0x40), (0x80, 0x80, 0x80), (0xE0, 0xE0, 0xE0), (0xFF, 0xFF, 0xFF)
GREEN, RED, BLUE, GOLD = (0x00, 0xC0, 0x00), (0xE0, 0x20, 0x20), (0x20, 0x60, 0xE0), (0xE0, 0xB0, 0x20)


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


def drive_box(x, y, top, bottom, led):
    """A drive seen from the front: a light box with a dark outline, a slot and a lamp."""
    left, right = 4, 23
    if not (left <= x <= right and top <= y <= bottom):
        return None
    if x in (left, right) or y in (top, bottom):
        return DARK
    if y == bottom - 1 or x == right - 1:
        return GREY
    if y == (top + bottom) // 2 and 7 <= x <= 15:
        return DARK  # the slot
    if y == bottom - 3 and 19 <= x <= 20:
        return led
    return LIGHT


def removable(x, y):
    p = drive_box(x, y, 4, 12, GREY)
    if p is None:
        return None
    # A wider slot with a latch: a floppy or card drive.
    if y == 8 and 6 <= x <= 17:
        return DARK
    if y == 7 and x == 12:
        return DARK
    return p


def fixed(x, y):
    return drive_box(x, y, 4, 12, GREEN)


def network(x, y):
    p = drive_box(x, y, 1, 9, GREEN)
    if p is not None:
        return p
    # The cable down from the drive and along the bottom.
    if x == 13 and 10 <= y <= 13:
        return BLUE
    if y == 13 and 3 <= x <= 24:
        return BLUE
    if y == 14 and x in (3, 24):
        return BLUE
    return None


def cdrom(x, y):
    cx, cy = 13.5, 7.5
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if d2 <= 1.5:
        return FACE_OR_BACK
    if d2 <= 4.5:
        return GREY
    if d2 <= 30:
        # A little colour where the light catches the disc.
        return GOLD if (x - cx) > 2 and (y - cy) < -1 else WHITE
    if d2 <= 42:
        return DARK
    return None


def ramdisk(x, y):
    if not (3 <= x <= 24 and 4 <= y <= 11):
        # The contact fingers along the bottom edge.
        if y == 12 and 5 <= x <= 22 and x % 2 == 1:
            return GOLD
        return None
    if y in (4, 11) or x in (3, 24):
        return (0x00, 0x60, 0x00)
    if 6 <= y <= 9 and (x - 5) % 5 in (0, 1, 2) and x <= 22:
        return DARK  # memory chips
    return GREEN


FACE_OR_BACK = None
for number, draw in ((10310, removable), (10312, fixed), (10314, network), (10316, cdrom), (10318, ramdisk)):
    for offset, back in ((0, FACE), (1, SELECTED)):
        FACE_OR_BACK = back

        def pixel(x, y, draw=draw, back=back):
            p = draw(x, y)
            return back if p is None else p

        write_bmp(f"bitmap{number + offset}.bmp", 28, 16, pixel)


def toolbox(x, y):
    if x in (0, 15) or y in (9, 15):
        return DARK if 9 <= y <= 15 else FACE
    if 10 <= y <= 14:
        if 11 <= x <= 14:
            return FACE if not (y == 12 and 12 <= x <= 13) else DARK  # the drop-down button
        return WHITE
    if 2 <= x <= 13 and 1 <= y <= 7:
        if x in (2, 13) or y in (1, 7):
            return DARK
        if y == 4 and 4 <= x <= 9:
            return DARK
        if y == 6 and x == 11:
            return GREEN
        return LIGHT
    return FACE


write_bmp("bitmap1.bmp", 16, 16, toolbox)
