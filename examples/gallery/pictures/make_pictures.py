#!/usr/bin/env python3
"""Draws the gallery's pictures (our own art) as 24-bit BMP files:
ticker1..3.bmp, the marquee's three cycling pictures (sun, cloud, moon on sky colours), and
ball0..7.bmp, the animation's frames (a ball bouncing on a floor), and the odd pictures with their
masks: round.bmp, star.bmp, diamond.bmp. Run it again after changing the art; the .bmp files are
committed."""
import math
import struct


def write_bmp(name, w, h, pixel):
    row = (w * 3 + 3) // 4 * 4
    data = b""
    for y in reversed(range(h)):
        r = b"".join(bytes(reversed(pixel(x, y))) for x in range(w))
        data += r + b"\0" * (row - len(r))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    with open(name, "wb") as f:
        f.write(head + info + data)


def disc(cx, cy, r, x, y):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


W, H = 64, 40


def sun(x, y):
    if disc(32, 20, 9, x, y):
        return (255, 210, 0)
    a = math.atan2(y - 20, x - 32)
    d = math.hypot(x - 32, y - 20)
    if 11 < d < 16 and abs(math.sin(4 * a)) > 0.8:
        return (255, 160, 0)
    return (120, 190, 255)


def cloud(x, y):
    if disc(24, 22, 9, x, y) or disc(36, 18, 11, x, y) or disc(45, 24, 7, x, y) or (16 <= x <= 50 and 22 <= y <= 30):
        return (250, 250, 250)
    return (150, 170, 200)


def moon(x, y):
    if disc(30, 20, 12, x, y) and not disc(36, 16, 11, x, y):
        return (255, 255, 200)
    if (x * 7 + y * 13) % 97 == 0:
        return (255, 255, 255)
    return (20, 30, 80)


for i, f in enumerate((sun, cloud, moon), 1):
    write_bmp("ticker%d.bmp" % i, W, H, f)

# Eight frames of a ball falling, squashing on the floor and rising again.
S = 64
heights = [8, 18, 32, 44, 50, 44, 32, 18]
for i, cy in enumerate(heights):
    squash = 1.5 if i == 4 else 1.0

    def frame(x, y, cy=cy, squash=squash):
        if y >= 58:
            return (120, 80, 40)
        rx, ry = 8 * squash, 8 / squash
        if ((x - 32) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1:
            return (220, 30, 30) if (x - 30) ** 2 + (y - cy + 3) ** 2 > 6 else (255, 200, 200)
        return (230, 240, 255)

    write_bmp("ball%d.bmp" % i, S, S, frame)

# A round picture for the odd picture and its mask: a shaded orange disc, black outside it, and
# the mask black on the disc and white around it.
R = 48


def on_disc(x, y):
    return (x - R + 0.5) ** 2 + (y - R + 0.5) ** 2 <= (R - 1) ** 2


def round_picture(x, y):
    if not on_disc(x, y):
        return (0, 0, 0)
    shade = max(0.0, 1.0 - ((x - R * 0.7) ** 2 + (y - R * 0.7) ** 2) ** 0.5 / (R * 1.6))
    return (min(255, int(200 + 55 * shade)), min(255, int(90 + 140 * shade)), int(20 + 60 * shade))


write_bmp("round.bmp", 2 * R, 2 * R, round_picture)
write_bmp("round_mask.bmp", 2 * R, 2 * R, lambda x, y: (0, 0, 0) if on_disc(x, y) else (255, 255, 255))

# The control array Shapes: a star and a diamond, each with its mask, the same size as the disc.


def on_star(x, y):
    # Five points: inside when the angle's outline radius (alternating outer and inner corners,
    # straight edges between them) lies beyond the point.
    dx, dy = x - R + 0.5, y - R + 0.5
    d = math.hypot(dx, dy)
    if d == 0:
        return True
    a = (math.atan2(dy, dx) + math.pi / 2) % (2 * math.pi / 5)
    outer, inner = R - 1, (R - 1) * 0.45
    half = math.pi / 5
    t = abs(a - half) / half          # 1 at an outer corner, 0 at an inner one
    return d <= inner + (outer - inner) * t ** 1.6


def on_diamond(x, y):
    return abs(x - R + 0.5) + abs(y - R + 0.5) <= R - 1


def shaded(inside, low, high):
    def pixel(x, y):
        if not inside(x, y):
            return (0, 0, 0)
        shade = max(0.0, 1.0 - ((x - R * 0.7) ** 2 + (y - R * 0.7) ** 2) ** 0.5 / (R * 1.6))
        return tuple(min(255, int(lo + (hi - lo) * shade)) for lo, hi in zip(low, high))
    return pixel


for name, inside, low, high in (("star", on_star, (200, 160, 0), (255, 240, 120)),
                                ("diamond", on_diamond, (20, 120, 60), (120, 230, 150))):
    write_bmp(name + ".bmp", 2 * R, 2 * R, shaded(inside, low, high))
    write_bmp(name + "_mask.bmp", 2 * R, 2 * R, lambda x, y, inside=inside: (0, 0, 0) if inside(x, y) else (255, 255, 255))
