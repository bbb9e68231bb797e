#!/usr/bin/python3
"""Where the one lit lock-key box sits in a screenshot of the tray.

  tray_order.py PNG   prints the centre of the longest horizontal run of the lit boxes'
                      fill colour as a fraction of the icons' ink span (0 = left end)

A lit box of the Keys theme is a solid rounded square: its rows give the longest runs of the
fill colour, far longer than any stroke of the battery digits in the same blue.
"""
import subprocess
import sys
from collections import Counter

out = subprocess.run(["convert", sys.argv[1], "-depth", "8", "txt:-"], check=True, capture_output=True,
                     text=True).stdout
pixels = {}
for line in out.splitlines()[1:]:
    where, rest = line.split(":", 1)
    x, y = map(int, where.split(","))
    r, g, b = (int(v) for v in rest.split("(", 1)[1].split(")", 1)[0].split(",")[:3])
    pixels[x, y] = (r, g, b)
width = max(x for x, _ in pixels) + 1
height = max(y for _, y in pixels) + 1
background = Counter(pixels.values()).most_common(1)[0][0]


def ink(p):
    # The themes' blues, lit or not; the panel's greys and borders are no icon.
    return p != background and p[2] - p[0] >= 10


def fill(p):
    r, g, b = p
    return b > 150 and b - r > 100


ink_columns = [x for x in range(width) if any(ink(pixels[x, y]) for y in range(height))]
if not ink_columns:
    sys.exit("no icons in the picture")
left, right = ink_columns[0], ink_columns[-1]
best = (0, 0)
for y in range(height):
    run = 0
    for x in range(width + 1):
        if x < width and fill(pixels[x, y]):
            run += 1
            continue
        if run > best[0]:
            best = (run, x - run / 2)
        run = 0
if best[0] == 0:
    sys.exit("no lit box in the picture")
print(f"{(best[1] - left) / max(1, right - left):.2f}")
