#!/usr/bin/env python3
"""Draws the game's own flat symbols, each a white shape on a disc of its own colour,
anti-aliased from signed distance functions: the button icons, the three package emoji, and the
card's back and frame. Standard library only. (The card pictures come from
tools/fetch-card-pictures.)

    tools/make_card_pictures.py [OUTPUT_FOLDER]   (default: assets/sprites)
"""
import math
import os
import struct
import sys
import zlib

SIZE = 192


def png(path, width, height, rgba):
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


# ---- signed distances, in units where the picture spans [-1, 1]; negative inside ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, rad=0.0):
    def f(x, y):
        qx = abs(x - cx) - hw + rad
        qy = abs(y - cy) - hh + rad
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return f


def polygon(points):
    n = len(points)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return f


def regular(n, r, rot=0.0, cx=0.0, cy=0.0):
    return polygon([(cx + r * math.cos(rot + 2 * math.pi * i / n),
                     cy + r * math.sin(rot + 2 * math.pi * i / n)) for i in range(n)])


def star(n, r1, r2, rot=math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = rot + math.pi * i / n
        pts.append((r * math.cos(a), r * math.sin(a)))
    return polygon(pts)


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def cut(a, *bs):
    return lambda x, y: max(a(x, y), *(-b(x, y) for b in bs))


def ring(r, w):
    return lambda x, y: abs(math.hypot(x, y) - r) - w


def heart():
    # Two discs and a point below them.
    return union(circle(-0.27, 0.17, 0.3), circle(0.27, 0.17, 0.3),
                 polygon([(-0.55, 0.05), (0.55, 0.05), (0.0, -0.6)]))


def flower():
    petals = [circle(0.32 * math.cos(a), 0.32 * math.sin(a), 0.22)
              for a in (2 * math.pi * i / 6 for i in range(6))]
    return cut(union(*petals), circle(0, 0, 0.14))


def sun():
    rays = [regular(3, 0.16, a, 0.52 * math.cos(a), 0.52 * math.sin(a))
            for a in (2 * math.pi * i / 8 for i in range(8))]
    return union(circle(0, 0, 0.3), *rays)


def ghost():
    body = union(circle(0, 0.12, 0.4), box(0, -0.18, 0.4, 0.3))
    waves = [circle(x, -0.5, 0.135) for x in (-0.27, 0.0, 0.27)]
    eyes = [box(-0.15, 0.14, 0.08, 0.11, 0.08), box(0.15, 0.14, 0.08, 0.11, 0.08)]
    return cut(body, *waves, *eyes)


def cloud():
    return union(circle(-0.28, -0.08, 0.24), circle(0.05, 0.1, 0.32), circle(0.33, -0.1, 0.22),
                 box(0.02, -0.2, 0.45, 0.12, 0.1))


def mushroom():
    cap = cut(circle(0, 0.0, 0.5), box(0, -0.35, 0.6, 0.35))
    return union(cap, box(0, -0.3, 0.14, 0.3, 0.08))


def leaf():
    a, b = circle(-0.25, 0.25, 0.55), circle(0.25, -0.25, 0.55)
    blade = lambda x, y: max(a(x, y), b(x, y))
    vein = polygon([(-0.36, -0.40), (-0.40, -0.36), (0.30, 0.34), (0.34, 0.30)])
    return cut(blade, vein)


def fish():
    return union(box(-0.1, 0, 0.38, 0.26, 0.26), polygon([(0.2, 0), (0.6, 0.3), (0.6, -0.3)]))


def crown():
    return polygon([(-0.55, -0.35), (0.55, -0.35), (0.6, 0.35), (0.3, 0.05), (0.0, 0.45),
                    (-0.3, 0.05), (-0.6, 0.35)])


def house():
    return cut(union(polygon([(-0.6, 0.05), (0.0, 0.6), (0.6, 0.05)]),
                     box(0, -0.25, 0.42, 0.32)), box(0, -0.37, 0.11, 0.2))


def tree():
    return union(polygon([(-0.5, -0.2), (0.5, -0.2), (0.0, 0.25)]),
                 polygon([(-0.4, 0.1), (0.4, 0.1), (0.0, 0.6)]),
                 box(0, -0.38, 0.09, 0.18))


def bell():
    return union(cut(union(circle(0, 0.1, 0.35), box(0, -0.1, 0.35, 0.2)), box(0, 0.6, 0.1, 0.05)),
                 box(0, -0.32, 0.5, 0.06, 0.05), circle(0, -0.45, 0.1))


def key():
    return union(cut(circle(-0.3, 0, 0.28), circle(-0.3, 0, 0.12)),
                 box(0.22, 0, 0.34, 0.07), box(0.42, -0.12, 0.06, 0.12), box(0.24, -0.1, 0.05, 0.1))


def drop():
    return union(circle(0, -0.15, 0.38), polygon([(-0.34, -0.0), (0.34, -0.0), (0.0, 0.62)]))


def arrow():
    return union(box(-0.15, 0, 0.35, 0.13), polygon([(0.1, 0.4), (0.6, 0.0), (0.1, -0.4)]))


# Button icons (sprites/): the card pictures themselves come from tools/fetch-card-pictures.
ICONS = [
    ("arrow", 0xF97316, arrow()),
]


def coverage(d, pixel):
    # d in picture units; one pixel of soft edge.
    return max(0.0, min(1.0, 0.5 - d / pixel))


def draw(colour, shape):
    r, g, b = (colour >> 16) & 255, (colour >> 8) & 255, colour & 255
    pixel = 2.0 / SIZE
    out = bytearray(SIZE * SIZE * 4)
    disc = circle(0, 0, 0.96)
    for py in range(SIZE):
        y = 1 - (py + 0.5) * pixel
        for px in range(SIZE):
            x = (px + 0.5) * pixel - 1
            a = coverage(disc(x, y), pixel)
            if a <= 0:
                continue
            s = coverage(shape(x * 1.0, y * 1.0), pixel)
            # The disc darkens slightly towards its lower edge for a little depth.
            shade = 1.0 - 0.12 * (1 - y) / 2
            cr = (r * shade) * (1 - s) + 255 * s
            cg = (g * shade) * (1 - s) + 255 * s
            cb = (b * shade) * (1 - s) + 255 * s
            i = (py * SIZE + px) * 4
            out[i:i + 4] = bytes((int(cr + 0.5), int(cg + 0.5), int(cb + 0.5), int(a * 255 + 0.5)))
    return out


def face(mouth, brows=None):
    eyes = [box(-0.22, 0.15, 0.07, 0.1, 0.07), box(0.22, 0.15, 0.07, 0.1, 0.07)]
    parts = eyes + [mouth] + ([brows] if brows else [])
    return union(*parts)


EMOJI = [
    ("emoji_easy", 0x22C55E,
     face(cut(ring(0.34, 0.06), box(0, 0.25, 0.6, 0.35)))),
    ("emoji_normal", 0xF59E0B,
     face(cut(circle(0, -0.1, 0.3), box(0, 0.15, 0.6, 0.25)))),
    ("emoji_advance", 0xA855F7,
     face(cut(circle(0, -0.1, 0.3), box(0, 0.15, 0.6, 0.25)),
          union(polygon([(-0.4, 0.42), (-0.36, 0.34), (-0.1, 0.3), (-0.12, 0.38)]),
                polygon([(0.4, 0.42), (0.36, 0.34), (0.1, 0.3), (0.12, 0.38)])))),
]


def card_back():
    """The back of a card: blue, rounded, with a small white ghost mark."""
    n = SIZE
    pixel = 2.0 / n
    out = bytearray(n * n * 4)
    tile = box(0, 0, 1.0, 1.0, 28 / 128)
    mark = ghost()
    for py in range(n):
        y = 1 - (py + 0.5) * pixel
        for px in range(n):
            x = (px + 0.5) * pixel - 1
            a = coverage(tile(x, y), pixel)
            if a <= 0:
                continue
            s = 0.9 * coverage(mark(x * 2.2, y * 2.2), pixel * 2.2)
            cr, cg, cb = 0x3B * (1 - s) + 255 * s, 0x82 * (1 - s) + 255 * s, 0xF6 * (1 - s) + 255 * s
            i = (py * n + px) * 4
            out[i:i + 4] = bytes((int(cr), int(cg), int(cb), int(a * 255 + 0.5)))
    return out


def card_frame():
    """The frame of a card: a white rounded square, tinted by the card's state."""
    n = SIZE
    pixel = 2.0 / n
    out = bytearray(n * n * 4)
    tile = box(0, 0, 1.0, 1.0, 28 / 96)
    for py in range(n):
        y = 1 - (py + 0.5) * pixel
        for px in range(n):
            x = (px + 0.5) * pixel - 1
            a = coverage(tile(x, y), pixel)
            i = (py * n + px) * 4
            out[i:i + 4] = bytes((255, 255, 255, int(a * 255 + 0.5)))
    return out


def main():
    sprites = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
    os.makedirs(sprites, exist_ok=True)
    for name, colour, shape in ICONS:
        png(os.path.join(sprites, name + ".png"), SIZE, SIZE, draw(colour, shape))
    for name, colour, shape in EMOJI:
        png(os.path.join(sprites, name + ".png"), SIZE, SIZE, draw(colour, shape))
    png(os.path.join(sprites, "card_back.png"), SIZE, SIZE, card_back())
    png(os.path.join(sprites, "card_frame.png"), SIZE, SIZE, card_frame())
    print(f"{len(ICONS)} icons and {len(EMOJI)} emoji in {os.path.normpath(sprites)}")


if __name__ == "__main__":
    main()
