#!/usr/bin/env python3
"""Draws the dice control's six built-in faces (bitmap201.bmp ... bitmap206.bmp, 64 x 64, 24 bits)
and its toolbox picture (bitmap1.bmp).

A white die in three-quarter view on a green ground: a top face showing 1 to 6 pips and two side
faces. Every face is closed by a black outline drawn with 4-connected lines, so a border fill that
starts inside one face stays in it whichever neighbourhood it walks. The control recolours the
faces by filling from (31, 4) (top), (4, 19) (left) and (35, 43) (right), and the ground from the
corners and (0, 48); the script refuses to write faces where a pip would cover one of those points.

Run it from this folder after changing the art: python3 draw_faces.py
"""
import struct

SIZE = 64
BLACK, WHITE, GREEN = (0, 0, 0), (255, 255, 255), (0, 128, 0)

# Corners of the die: top-face parallelogram (left, back, right, front) and the lower edges.
LEFT, BACK, RIGHT, FRONT = (2, 13), (30, 1), (60, 13), (32, 25)
LEFT_LOW, FRONT_LOW, RIGHT_LOW = (2, 49), (32, 61), (60, 49)

TOP_SEED, LEFT_SEED, RIGHT_SEED = (31, 4), (4, 19), (35, 43)

# Pip places on a face in its own unit square.
PIPS = {
    1: [(0.5, 0.5)],
    2: [(0.28, 0.28), (0.72, 0.72)],
    3: [(0.28, 0.28), (0.5, 0.5), (0.72, 0.72)],
    4: [(0.28, 0.28), (0.72, 0.28), (0.28, 0.72), (0.72, 0.72)],
    5: [(0.28, 0.28), (0.72, 0.28), (0.5, 0.5), (0.28, 0.72), (0.72, 0.72)],
    6: [(0.28, 0.25), (0.72, 0.25), (0.28, 0.5), (0.72, 0.5), (0.28, 0.75), (0.72, 0.75)],
}
# What the two visible sides show for each top value (faces that meet at one corner of a real die).
SIDES = {1: (2, 3), 2: (3, 1), 3: (1, 2), 4: (5, 1), 5: (4, 6), 6: (2, 4)}


def new_image():
    return [[GREEN] * SIZE for _ in range(SIZE)]


def line4(img, a, b, colour=BLACK):
    """A line whose consecutive pixels share an edge (no diagonal gaps a fill could pass)."""
    (x0, y0), (x1, y1) = a, b
    dx, dy = abs(x1 - x0), abs(y1 - y0)
    sx, sy = (1 if x1 > x0 else -1), (1 if y1 > y0 else -1)
    err = dx - dy
    x, y = x0, y0
    img[y][x] = colour
    while (x, y) != (x1, y1):
        e2 = 2 * err
        # One axis per step: when both would move, move x now and y on the next step.
        if e2 > -dy:
            err -= dy
            x += sx
        elif e2 < dx:
            err += dx
            y += sy
        img[y][x] = colour


def fill_polygon(img, pts, colour, size=SIZE):
    """Even-odd fill by pixel centres; the outline drawn afterwards closes it."""
    for y in range(size):
        xs = []
        for i in range(len(pts)):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for k in range(0, len(xs) - 1, 2):
            for x in range(int(round(xs[k])), int(round(xs[k + 1])) + 1):
                img[y][x] = colour


def pip(img, centre, rx, ry):
    cx, cy = centre
    for y in range(SIZE):
        for x in range(SIZE):
            if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                img[y][x] = BLACK


def place(origin, u_axis, v_axis, u, v):
    return (origin[0] + u * u_axis[0] + v * v_axis[0], origin[1] + u * u_axis[1] + v * v_axis[1])


def face(top):
    img = new_image()
    top_face = [LEFT, BACK, RIGHT, FRONT]
    left_face = [LEFT, FRONT, FRONT_LOW, LEFT_LOW]
    right_face = [FRONT, RIGHT, RIGHT_LOW, FRONT_LOW]
    for poly in (top_face, left_face, right_face):
        fill_polygon(img, poly, WHITE)
    for poly in (top_face, left_face, right_face):
        for i in range(len(poly)):
            line4(img, poly[i], poly[(i + 1) % len(poly)])

    sub = lambda a, b: (a[0] - b[0], a[1] - b[1])
    left_n, right_n = SIDES[top]
    pips = []
    for u, v in PIPS[top]:  # top: u from the left corner towards the back, v towards the front
        pips.append((place(LEFT, sub(BACK, LEFT), sub(FRONT, LEFT), u, v), 3.2, 2.0))
    for u, v in PIPS[left_n]:  # sides: u along the top edge, v down
        pips.append((place(LEFT, sub(FRONT, LEFT), sub(LEFT_LOW, LEFT), u, v), 2.0, 3.0))
    for u, v in PIPS[right_n]:
        pips.append((place(FRONT, sub(RIGHT, FRONT), sub(FRONT_LOW, FRONT), u, v), 2.0, 3.0))
    for centre, rx, ry in pips:
        pip(img, centre, rx, ry)
    for seed in (TOP_SEED, LEFT_SEED, RIGHT_SEED):
        x, y = seed
        for nx, ny in ((x, y), (x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if img[ny][nx] != WHITE:
                raise SystemExit(f"face {top}: the seed {seed} is not clear of the outline and pips")
    return img


def toolbox():
    """The 16 x 16 toolbox picture: the same die, small, showing five."""
    img = [[(192, 192, 192)] * 16 for _ in range(16)]
    small = lambda p: (p[0] // 4, p[1] // 4)
    top_face = [small(p) for p in (LEFT, BACK, RIGHT, FRONT)]
    left_face = [small(p) for p in (LEFT, FRONT, FRONT_LOW, LEFT_LOW)]
    right_face = [small(p) for p in (FRONT, RIGHT, RIGHT_LOW, FRONT_LOW)]
    for poly in (top_face, left_face, right_face):
        fill_polygon(img, poly, WHITE, 16)
    for poly in (top_face, left_face, right_face):
        for i in range(len(poly)):
            line4(img, poly[i], poly[(i + 1) % len(poly)])
    img[3][7] = BLACK
    return img


def write_bmp(path, img):
    size = len(img)
    stride = (size * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(img):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        pixels += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    for n in range(1, 7):
        write_bmp(f"bitmap{200 + n}.bmp", face(n))
    write_bmp("bitmap1.bmp", toolbox())
