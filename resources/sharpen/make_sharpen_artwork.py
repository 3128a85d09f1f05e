#!/usr/bin/env python3
"""Draws the sharpening dialog's button bitmaps (our own simple artwork) into this folder.

usage: make_sharpen_artwork.py   (rewrites 397.bmp, 398.bmp, 438.bmp and 439.bmp; the files are kept in the tree)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from bitmap_file import write_bmp  # noqa: E402

FACE = (192, 192, 192)
INK = (0, 0, 0)


def magnifier(sign):
    """A lens with a handle and a plus or minus in it, 16 x 16."""
    def pixel(x, y):
        d2 = (x - 6) ** 2 + (y - 6) ** 2
        if 16 <= d2 <= 30:
            return INK
        if x == y and 10 <= x <= 14:
            return INK
        if y == 6 and 4 <= x <= 8:
            return INK
        if sign == '+' and x == 6 and 4 <= y <= 8:
            return INK
        return FACE
    return pixel


def chevron(down):
    """Two stacked chevrons pointing down (rows hidden: show them) or up, 16 x 10."""
    def pixel(x, y):
        for top in (1, 5):
            row = y - top if down else top + 3 - y
            if 0 <= row <= 3 and abs(x - 7.5) <= 4 - row and abs(x - 7.5) > 3 - row:
                return INK
        return FACE
    return pixel


def main():
    write_bmp(os.path.join(HERE, '397.bmp'), 16, 16, magnifier('-'))
    write_bmp(os.path.join(HERE, '398.bmp'), 16, 16, magnifier('+'))
    write_bmp(os.path.join(HERE, '438.bmp'), 16, 10, chevron(True))
    write_bmp(os.path.join(HERE, '439.bmp'), 16, 10, chevron(False))


if __name__ == '__main__':
    main()
