"""Writes the pictures the ICO interoperability test hands to other programs, and an ICO by PIL."""
import sys

from PIL import Image

out = sys.argv[1]
im = Image.new("RGBA", (48, 48))
im.putdata([(x * 5, y * 5, (x * y) % 256, 0 if (x + y) % 7 == 0 else (255 if x < 24 else 100 + x))
            for y in range(48) for x in range(48)])
im.save(out + "/src.png")
im.save(out + "/pil.ico", sizes=[(16, 16), (32, 32), (48, 48)])
few = Image.new("RGB", (32, 32))
few.putdata([(255, 0, 0) if (x // 4 + y // 4) % 3 == 0 else ((0, 0, 255) if x < 16 else (255, 255, 255))
             for y in range(32) for x in range(32)])
few.save(out + "/few.png")
