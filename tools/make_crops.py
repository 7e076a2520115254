#!/usr/bin/env python3
"""Cuts rectangles out of a screenshot and enlarges each by whole pixels (no smoothing), so that
single pixels of a rendering (shadow texels, stair-stepped edges) can be seen in the docs.

  make_crops.py SHOT.png OUT.png X,Y,W,H [SCALE]   (X, Y from the top-left corner)
"""
import sys

from make_gallery import PngError, read_png
from pngfile import write_png


def crop(width, height, rows, x, y, w, h, k):
    if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > width or y + h > height:
        raise ValueError(f"the rectangle {x},{y},{w},{h} is not inside the {width}x{height} picture")
    out = []
    for row in rows[y:y + h]:
        line = bytearray()
        for px in range(x, x + w):
            line += row[px * 3:px * 3 + 3] * k
        out.extend([bytes(line)] * k)
    return w * k, h * k, out


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__.strip())
    try:
        x, y, w, h = (int(v) for v in sys.argv[3].split(","))
        k = int(sys.argv[4]) if len(sys.argv) == 5 else 4
        if k < 1:
            raise ValueError("the scale must be at least 1")
        width, height, rows = crop(*read_png(sys.argv[1]), x, y, w, h, k)
    except (ValueError, PngError, OSError) as e:
        sys.exit(f"make_crops.py: {e}")
    write_png(sys.argv[2], width, height, rows, False)


if __name__ == "__main__":
    main()
