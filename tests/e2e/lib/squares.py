#!/usr/bin/python3
"""Finds the test icons of traydemo in a screenshot: squares with a one-pixel white frame,
a solid fill and a one-pixel black-and-white checkerboard in the middle, drawn at exactly
SIZE pixels. Prints "X Y RRGGBB" (top-left corner, fill colour) for each one found intact.

  squares.py SHOT.png SIZE
"""
import sys

from PIL import Image

im = Image.open(sys.argv[1]).convert("RGB")
size = int(sys.argv[2])
W, H = im.size
px = im.load()
WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def intact(x0, y0):
    if x0 + size > W or y0 + size > H:
        return None
    for i in range(size):
        for p in ((x0 + i, y0), (x0 + i, y0 + size - 1), (x0, y0 + i), (x0 + size - 1, y0 + i)):
            if px[p] != WHITE:
                return None
    fill = px[x0 + 1, y0 + 1]
    if fill in (WHITE, BLACK):
        return None
    lo, hi = size // 4, size - size // 4
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            if lo <= x < hi and lo <= y < hi:
                want = WHITE if (x + y) % 2 else BLACK
            else:
                want = fill
            if px[x0 + x, y0 + y] != want:
                return None
    return fill


for y in range(H):
    for x in range(W):
        if px[x, y] == WHITE:
            fill = intact(x, y)
            if fill:
                print(x, y, "%02x%02x%02x" % fill)
