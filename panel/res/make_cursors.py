#!/usr/bin/env python3
"""Draws the panel controls' three design-time cursors and writes them as cursor files:
cursor201.cur (left/right edge), cursor202.cur (top/bottom edge), cursor203.cur (move).
Black arrows with a white rim on a transparent ground, 32 x 32, hot spot in the middle.
Run it again after changing the art; the .cur files are committed."""
import struct

N = 32
C = 15  # centre pixel, the hot spot


def arrow_h():
    """A double-headed horizontal arrow across a short vertical bar."""
    ink = set()
    for x in range(C - 10, C + 11):
        ink.add((x, C))
    for d in range(1, 5):
        for y in range(C - d, C + d + 1):
            ink.add((C - 10 + d, y))
            ink.add((C + 10 - d, y))
    for y in range(C - 6, C + 7):
        ink.add((C - 1, y))
        ink.add((C + 1, y))
    return ink


def transpose(ink):
    return {(y, x) for (x, y) in ink}


def arrow_move():
    ink = set()
    for t in range(C - 10, C + 11):
        ink.add((t, C))
        ink.add((C, t))
    for d in range(1, 4):
        for s in range(-d, d + 1):
            ink.add((C - 10 + d, C + s))
            ink.add((C + 10 - d, C + s))
            ink.add((C + s, C - 10 + d))
            ink.add((C + s, C + 10 - d))
    return ink


def pixels(ink):
    rim = set()
    for (x, y) in ink:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in ink and 0 <= p[0] < N and 0 <= p[1] < N:
                    rim.add(p)
    rows = []
    for y in range(N):
        row = []
        for x in range(N):
            if (x, y) in ink:
                row.append((0, 0, 0, 255))
            elif (x, y) in rim:
                row.append((255, 255, 255, 255))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def cur_file(rows):
    xor = b""
    for row in reversed(rows):  # bottom-up
        for (r, g, b, a) in row:
            xor += bytes((b, g, r, a))
    mask = b""
    for row in reversed(rows):
        bits = 0
        out = b""
        for x, (_, _, _, a) in enumerate(row):
            bits = (bits << 1) | (1 if a == 0 else 0)
            if x % 8 == 7:
                out += bytes((bits,))
                bits = 0
        mask += out  # 32 pixels = 4 bytes, already 32-bit aligned
    header = struct.pack("<IiiHHIIiiII", 40, N, 2 * N, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", N, N, 0, 0, C, C, len(image), 6 + 16)
    return directory + entry + image


for name, ink in (("cursor201.cur", arrow_h()), ("cursor202.cur", transpose(arrow_h())), ("cursor203.cur", arrow_move())):
    with open(name, "wb") as f:
        f.write(cur_file(pixels(ink)))
