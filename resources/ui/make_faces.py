#!/usr/bin/env python3
"""Draws the brightness-extremes marker and the Scan button's images (our own simple artwork) into faces/.

usage: make_faces.py   (rewrites faces/*.bmp; the files are kept in the tree)

305: the marker of the brightest or darkest pixel, 15 x 15, black strokes on white
(drawn masked over the preview): a ring with a dot in its centre.
306: the floating palette's logo, 240 x 64: a ring (a "Q" without its tail) and a
tail stroke on a blue band fading to the button face.
436, 437: the palette's collapse arrow, 9 x 8: pointing right (collapsed) and down
(expanded), black on the button face.
330-332: the Scan button's images, 12 x 12, colour stripes in a black frame, which
the button shows left of its text: 330 red, green and blue; 331 the L*a*b* axes
(grey, green-red, blue-yellow ramps); 332 cyan, magenta, yellow and black.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FACE = (192, 192, 192)


def write_bmp(path, width, height, pixel):
    stride = (width * 3 + 3) & ~3
    rows = b''
    for y in range(height - 1, -1, -1):  # bottom-up
        row = b''.join(bytes(reversed(pixel(x, y))) for x in range(width))  # BGR
        rows += row + b'\x00' * (stride - width * 3)
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(rows), 0, 0, 14 + len(header)) + header + rows)


def marker(x, y):
    d = ((x - 7) ** 2 + (y - 7) ** 2) ** 0.5
    return (0, 0, 0) if abs(d - 6) < 0.7 or d < 1.5 else (255, 255, 255)


SWATCH = 12


def swatches(colours):
    """Upright stripes of the colours side by side inside a black frame."""
    def pixel(x, y):
        if x in (0, SWATCH - 1) or y in (0, SWATCH - 1):
            return (0, 0, 0)
        i = (x - 1) * len(colours) // (SWATCH - 2)
        colour = colours[i]
        return colour(x, y - 1) if callable(colour) else colour
    return pixel


def ramp(a, b):
    """From a at the top to b at the bottom."""
    return lambda x, y: tuple(a[k] + (b[k] - a[k]) * y // (SWATCH - 3) for k in range(3))


def logo(x, y):
    d = ((x - 40) ** 2 + (y - 32) ** 2) ** 0.5
    if abs(d - 20) < 4 or (abs((x - 40) - (y - 32)) < 3 and 12 < x - 40 < 30):
        return (255, 255, 255)
    t = min(1.0, x / 240 * 1.4)
    return tuple(int(a + (b - a) * t) for a, b in zip((20, 60, 160), FACE))


def arrow(down):
    def pixel(x, y):
        inside = (y >= 1 and abs(x - 4) <= 6 - y) if down else (x >= 2 and abs(y - 4) <= 6 - x)
        return (0, 0, 0) if inside else FACE
    return pixel


def main():
    out = os.path.join(HERE, 'faces')
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, '305.bmp'), 15, 15, marker)
    write_bmp(os.path.join(out, '306.bmp'), 240, 64, logo)
    write_bmp(os.path.join(out, '436.bmp'), 9, 8, arrow(False))
    write_bmp(os.path.join(out, '437.bmp'), 9, 8, arrow(True))
    write_bmp(os.path.join(out, '330.bmp'), SWATCH, SWATCH, swatches([(220, 0, 0), (0, 180, 0), (0, 0, 220)]))
    write_bmp(os.path.join(out, '331.bmp'), SWATCH, SWATCH,
              swatches([ramp((0, 0, 0), (255, 255, 255)), ramp((0, 160, 0), (220, 0, 60)),
                        ramp((0, 60, 220), (240, 220, 0))]))
    write_bmp(os.path.join(out, '332.bmp'), SWATCH, SWATCH,
              swatches([(0, 170, 230), (220, 0, 140), (250, 230, 0), (60, 60, 60)]))


if __name__ == '__main__':
    main()
