#!/usr/bin/env python3
"""Draws the multiple control's pictures: 20 state bitmaps (bitmap9000.bmp + 4 * style + value), five
masks (bitmap9050.bmp + style) and the toolbox picture (bitmap1.bmp), all 24 bits.

Styles and their sizes: traffic light 16 x 27, large buttons 15 x 15, small buttons 7 x 7, electric
switch 20 x 28, faces 32 x 32. Values: 0 stop (red), 1 warning (yellow), 2 go (green), 3 greyed out.
A state bitmap is black outside its shape; a mask is black where any state of its style draws and
white elsewhere, so painting the mask with AND and the state with XOR leaves the background around
the shape.

Run it from this folder after changing the art: python3 draw_states.py
"""
import struct

CLEAR = None
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
RED, YELLOW, GREEN, GREY = (224, 0, 0), (255, 224, 0), (0, 192, 0), (160, 160, 160)
DARK_RED, DARK_YELLOW, DARK_GREEN, DARK_GREY = (80, 0, 0), (96, 80, 0), (0, 64, 0), (96, 96, 96)
HOUSING, PLATE, LEVER = (48, 48, 48), (200, 200, 200), (64, 64, 64)
LIT = [RED, YELLOW, GREEN, GREY]
SIZES = [(16, 27), (15, 15), (7, 7), (20, 28), (32, 32)]


def canvas(w, h):
    return [[CLEAR] * w for _ in range(h)]


def disc(img, cx, cy, r, colour, outline=None):
    for y in range(len(img)):
        for x in range(len(img[0])):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= r * r:
                img[y][x] = outline if outline and d > (r - 1) ** 2 else colour


def rect(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            img[y][x] = colour


def traffic_light(value):
    img = canvas(16, 27)
    rect(img, 1, 0, 15, 27, HOUSING)
    dark = [DARK_RED, DARK_YELLOW, DARK_GREEN]
    for lamp, cy in enumerate((4.5, 13, 21.5)):
        if value == 3:
            colour = DARK_GREY
        else:
            colour = LIT[lamp] if lamp == value else dark[lamp]
        disc(img, 7.5, cy, 4.2, colour)
    return img


def button(size, value):
    img = canvas(size, size)
    c = (size - 1) / 2
    disc(img, c, c, size / 2, LIT[value], outline=BLACK if size > 7 else None)
    return img


def electric_switch(value):
    img = canvas(20, 28)
    rect(img, 2, 0, 18, 28, PLATE)
    rect(img, 2, 0, 18, 1, BLACK)
    rect(img, 2, 27, 18, 28, BLACK)
    rect(img, 2, 0, 3, 28, BLACK)
    rect(img, 17, 0, 18, 28, BLACK)
    rect(img, 6, 4, 14, 24, DARK_GREY)
    # The lever: down for stop, in the middle for warning, up for go; greyed shows it in the middle.
    top = {0: 15, 1: 10, 2: 5, 3: 10}[value]
    rect(img, 7, top, 13, top + 8, LIT[value])
    rect(img, 7, top + 3, 13, top + 5, LEVER)
    return img


def face(value):
    img = canvas(32, 32)
    disc(img, 15.5, 15.5, 16, LIT[value], outline=BLACK)
    for ex in (10, 21):
        disc(img, ex, 11, 2.2, BLACK)
    # Mouth: frown for stop, straight for warning and greyed, smile for go.
    for x in range(9, 23):
        t = (x - 15.5) / 6.5
        bend = {0: -4, 1: 0, 2: 4, 3: 0}[value]
        y = round(22 + bend * (1 - t * t) - (bend / 2))
        img[y][x] = BLACK
        img[y + 1][x] = BLACK
    return img


def state(style, value):
    if style == 0:
        return traffic_light(value)
    if style == 1:
        return button(15, value)
    if style == 2:
        return button(7, value)
    if style == 3:
        return electric_switch(value)
    return face(value)


def write_bmp(path, img):
    h, w = len(img), len(img[0])
    stride = (w * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(img):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        pixels += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def main():
    for style, (w, h) in enumerate(SIZES):
        states = [state(style, v) for v in range(4)]
        for v, img in enumerate(states):
            assert (len(img[0]), len(img)) == (w, h)
            write_bmp("bitmap%d.bmp" % (9000 + 4 * style + v), [[p or BLACK for p in row] for row in img])
        mask = [[BLACK if any(s[y][x] is not None for s in states) else WHITE for x in range(w)] for y in range(h)]
        write_bmp("bitmap%d.bmp" % (9050 + style), mask)
    # Toolbox: the traffic light showing go, on the toolbox grey.
    tool = [[(192, 192, 192)] * 16 for _ in range(16)]
    light = traffic_light(2)
    for y in range(16):
        for x in range(16):
            p = light[(y * 27) // 16][x]
            if p is not None:
                tool[y][x] = p
    write_bmp("bitmap1.bmp", tool)


if __name__ == "__main__":
    main()
