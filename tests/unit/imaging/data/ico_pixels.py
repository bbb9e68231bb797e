"""Prints every entry of an ICO file as decoded by PIL: width, height, RGBA bytes in hex."""
import sys

from PIL import Image

im = Image.open(sys.argv[1])
for i in range(len(im.ico.entry)):
    frame = im.ico.frame(i).convert("RGBA")
    print(frame.size[0], frame.size[1], frame.tobytes().hex())
