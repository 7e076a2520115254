#!/usr/bin/env python3
"""Draws the game's images into assets/images/.

logo.png, shown by the splash screen: a teal badge with rounded corners holding a white water
drop and a spark. conveyor.png and water.png: tiles that scroll on set dressing (a belt of
chevrons, rippled water). Drawn from signed distance functions and sine waves with one pixel of
anti-aliasing, so the output is the same on every run.
Usage: python3 tools/make_images.py [output folder]
"""
import math
import sys
from pathlib import Path

from pngfile import write_png

SIZE = 256
TAU = 2.0 * math.pi


def sd_round_box(px, py, half, radius):
    qx, qy = abs(px) - half + radius, abs(py) - half + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def sd_polygon(px, py, pts):
    """Exact signed distance to a simple polygon (negative inside)."""
    d = (px - pts[0][0]) ** 2 + (py - pts[0][1]) ** 2
    sign = 1.0
    j = len(pts) - 1
    for i in range(len(pts)):
        ex, ey = pts[j][0] - pts[i][0], pts[j][1] - pts[i][1]
        wx, wy = px - pts[i][0], py - pts[i][1]
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        bx, by = wx - ex * t, wy - ey * t
        d = min(d, bx * bx + by * by)
        c1, c2, c3 = py >= pts[i][1], py < pts[j][1], ex * wy > ey * wx
        if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
            sign = -sign
        j = i
    return sign * math.sqrt(d)


def drop_shape(cx, cy, radius, tip_height):
    """A teardrop: a circle and the triangle from its tangent points to a tip above it."""
    tip = (cx, cy - tip_height)  # y grows downwards here
    half_angle = math.asin(radius / tip_height)
    s, c = math.sin(half_angle), math.cos(half_angle)
    left = (cx - radius * c, cy - radius * s)
    right = (cx + radius * c, cy - radius * s)
    return (cx, cy, radius), [tip, right, left]


def star(cx, cy, outer, inner, points=4, turn=0.0):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = turn + math.pi * k / points
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return pts


def cover(distance):
    """Share of a pixel inside a shape whose edge is `distance` pixels away (negative inside)."""
    return max(0.0, min(1.0, 0.5 - distance))


def over(dst, src, alpha):
    """Paints colour src with coverage alpha over dst (premultiplied maths on straight RGBA)."""
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * alpha + d * a * (1 - alpha)) / out_a
    return (mix(src[0], r), mix(src[1], g), mix(src[2], b), out_a)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def to_bytes(colour):
    return [int(round(max(0.0, min(1.0, v)) * 255)) for v in colour]


def opaque_tile(size, shade):
    """Rows of an opaque size x size tile whose pixel (x, y) has the RGB colour shade(x, y)."""
    return [[byte for x in range(size) for byte in (*to_bytes(shade(x, y)), 255)] for y in range(size)]


def make_logo(out):
    top, bottom = (0.16, 0.78, 0.85), (0.0, 0.47, 0.53)
    white, spark = (1.0, 1.0, 1.0), (1.0, 0.96, 0.62)
    (dcx, dcy, dr), dtri = drop_shape(118.0, 158.0, 46.0, 112.0)
    shine = star(178.0, 70.0, 30.0, 7.0)
    small = star(196.0, 118.0, 13.0, 3.5, turn=math.pi / 4)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            c = (0.0, 0.0, 0.0, 0.0)
            # Soft shadow, then the badge with a vertical gradient and a thin light rim.
            shadow = sd_round_box(px - 128, py - 134, 112, 40)
            c = over(c, (0.0, 0.0, 0.0), 0.28 * max(0.0, min(1.0, -shadow / 10 + 0.5)))
            badge = sd_round_box(px - 128, py - 128, 114, 40)
            c = over(c, lerp(top, bottom, py / SIZE), cover(badge))
            rim = abs(badge + 7) - 2.2
            c = over(c, white, 0.35 * cover(rim) * cover(badge))
            drop = min(math.hypot(px - dcx, py - dcy) - dr, sd_polygon(px, py, dtri))
            c = over(c, white, cover(drop))
            gleam = math.hypot((px - (dcx - 16)) / 1.0, (py - (dcy - 8)) / 1.6) - 9
            c = over(c, (0.75, 0.93, 0.96), 0.9 * cover(gleam) * cover(drop))
            c = over(c, spark, cover(sd_polygon(px, py, shine)))
            c = over(c, spark, cover(sd_polygon(px, py, small)))
            row.extend(to_bytes(c))
        rows.append(row)
    write_png(out, SIZE, SIZE, rows, alpha=True)


def make_conveyor(out, size=64):
    """Dark rubber with yellow chevrons pointing along +u; tiles in both directions."""
    belt, chevron = (0.18, 0.19, 0.21), (0.98, 0.77, 0.16)

    def shade(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        # A chevron: distance in u from a V centred on u = 0.5, across the tile's height.
        d = abs(((u - 0.3 - 0.6 * abs(v - 0.5)) % 1.0) - 0.5) * size - 8
        c = over((*belt, 1.0), chevron, cover(d) * 0.95)
        grain = 0.04 * math.sin(TAU * 4 * v)
        return [ch + grain for ch in c[:3]]

    write_png(out, size, size, opaque_tile(size, shade), alpha=True)


def make_water(out, size=64):
    """Blue water with light ripples; tiles in both directions."""
    deep, light = (0.10, 0.42, 0.72), (0.62, 0.86, 0.97)

    def shade(x, y):
        u, v = x / size, y / size
        w = math.sin(TAU * (u * 2 + math.sin(TAU * v) * 0.25)) * math.sin(TAU * (v * 3 + u))
        return lerp(deep, light, max(0.0, w) ** 3)

    write_png(out, size, size, opaque_tile(size, shade), alpha=True)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets/images"
    folder.mkdir(parents=True, exist_ok=True)
    make_logo(folder / "logo.png")
    make_conveyor(folder / "conveyor.png")
    make_water(folder / "water.png")
    for name in ("logo.png", "conveyor.png", "water.png"):
        print(folder / name)


if __name__ == "__main__":
    main()
