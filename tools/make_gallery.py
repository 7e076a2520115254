#!/usr/bin/env python3
"""Lays pictures out in a grid, each shrunk and captioned, and writes the grid as one PNG.

The level gallery (docs/levels.png) is made from the game's own screenshots of every level at its
start. Standard library only: PNG is read and written with zlib; captions use a small built-in
pixel font (capitals, digits and a little punctuation; other characters show as spaces).

Usage: python3 tools/make_gallery.py OUT.png [--columns N] [--shrink K] PICTURE.png[=CAPTION] ...
"""
import argparse
import struct
import sys
import zlib
from pathlib import Path

from pngfile import write_png

BACKGROUND = (38, 42, 50)
CAPTION = (236, 238, 240)
GAP = 10
CAPTION_HEIGHT = 30
FONT_SCALE = 2

# 5 x 7 glyphs, one string of five characters per row, "#" lit.
FONT = {
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "F": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    "G": [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "I": [" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "J": ["  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "],
    "K": ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "Q": [" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    "X": ["#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "Z": ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    "6": ["  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "],
    "7": ["#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "],
    "8": [" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "],
    "9": [" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "],
    ":": ["     ", "  #  ", "  #  ", "     ", "  #  ", "  #  ", "     "],
    "-": ["     ", "     ", "     ", " ### ", "     ", "     ", "     "],
    ".": ["     ", "     ", "     ", "     ", "     ", "  #  ", "  #  "],
    ",": ["     ", "     ", "     ", "     ", "  #  ", "  #  ", " #   "],
    "'": ["  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "],
}


class PngError(ValueError):
    pass


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG, not interlaced."""
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PngError(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if len(body) != n:
            raise PngError(f"{path}: the {kind.decode(errors='replace')} chunk is cut short")
        pos += 12 + n
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if not header:
        raise PngError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise PngError(f"{path}: only 8-bit RGB or RGBA pictures without interlacing are read "
                       f"(depth {depth}, colour type {colour}, interlace {interlace})")
    bpp = 3 if colour == 2 else 4
    try:
        raw = zlib.decompress(idat)
    except zlib.error as e:
        raise PngError(f"{path}: its image data does not inflate ({e})") from None
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise PngError(f"{path}: its image data holds {len(raw)} bytes, not {height * (stride + 1)}")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind > 4:
            raise PngError(f"{path}: row {y} has an unknown filter {kind}")
        unfilter(kind, line, prev, bpp)
        rows.append(bytes(line) if bpp == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
        prev = line
    return width, height, rows


def unfilter(kind, line, prev, bpp):
    for x in range(len(line)):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        if kind == 1:
            line[x] = (line[x] + a) & 255
        elif kind == 2:
            line[x] = (line[x] + b) & 255
        elif kind == 3:
            line[x] = (line[x] + (a + b) // 2) & 255
        elif kind == 4:
            c = prev[x - bpp] if x >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255


def shrink(width, height, rows, k):
    """The picture k times smaller each way, each pixel the mean of a k x k block."""
    w, h = width // k, height // k
    out = []
    for y in range(h):
        src = rows[y * k:(y + 1) * k]
        line = bytearray(w * 3)
        for x in range(w):
            for ch in range(3):
                line[x * 3 + ch] = sum(r[(x * k + i) * 3 + ch] for r in src for i in range(k)) // (k * k)
        out.append(line)
    return w, h, out


def draw_text(canvas, x0, y0, text, colour):
    for n, ch in enumerate(text.upper()):
        glyph = FONT.get(ch)
        if not glyph:
            continue
        for gy, row in enumerate(glyph):
            for gx, lit in enumerate(row):
                if lit != "#":
                    continue
                for sy in range(FONT_SCALE):
                    line = canvas[y0 + gy * FONT_SCALE + sy]
                    for sx in range(FONT_SCALE):
                        x = x0 + (n * 6 + gx) * FONT_SCALE + sx
                        if 0 <= x < len(line) // 3:
                            line[x * 3:x * 3 + 3] = bytes(colour)


def text_width(text):
    return len(text) * 6 * FONT_SCALE - FONT_SCALE


def gallery(pictures, columns, k):
    """pictures: (path, caption). Returns (width, height, rows)."""
    tiles = []
    for path, caption in pictures:
        tiles.append((shrink(*read_png(path), k), caption))
    tw = max(t[0][0] for t in tiles)
    th = max(t[0][1] for t in tiles) + (CAPTION_HEIGHT if any(c for _, c in tiles) else 0)
    rows_n = (len(tiles) + columns - 1) // columns
    width, height = GAP + columns * (tw + GAP), GAP + rows_n * (th + GAP)
    canvas = [bytearray(bytes(BACKGROUND) * width) for _ in range(height)]
    for i, ((w, h, rows), caption) in enumerate(tiles):
        x0, y0 = GAP + (i % columns) * (tw + GAP), GAP + (i // columns) * (th + GAP)
        for y, r in enumerate(rows):
            canvas[y0 + y][x0 * 3:(x0 + w) * 3] = r
        if caption:
            draw_text(canvas, x0 + (tw - text_width(caption)) // 2, y0 + h + (CAPTION_HEIGHT - 7 * FONT_SCALE) // 2,
                      caption, CAPTION)
    return width, height, canvas


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("out")
    ap.add_argument("pictures", nargs="+", help="PICTURE.png or PICTURE.png=CAPTION")
    ap.add_argument("--columns", type=int, default=4)
    ap.add_argument("--shrink", type=int, default=2)
    args = ap.parse_args()
    if args.columns < 1 or args.shrink < 1:
        ap.error("--columns and --shrink must be 1 or more")
    pictures = [(p.split("=", 1) + [""])[:2] for p in args.pictures]
    try:
        write_png(args.out, *gallery(pictures, args.columns, args.shrink), alpha=False)
    except (OSError, PngError) as e:
        print(f"make_gallery: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
