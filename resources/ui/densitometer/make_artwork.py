#!/usr/bin/env python3
"""Draws the densitometer panel's output-conversion button images (our own simple artwork), 16 x 14 on the
button face; its orientation buttons show the tool images (make_tool_images.py).

usage: make_artwork.py   (rewrites the .bmp files beside it; they are kept in the tree)

323, 1093 output conversion on and off: four ink swatches (C, M, Y, K), greyed when off.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..'))
import bitmap_file  # noqa: E402

FACE = (192, 192, 192)
W, H = 16, 14


def write(name, pixel):
    bitmap_file.write_bmp(os.path.join(HERE, name), W, H, pixel)


def inks(on):
    colours = [(0, 174, 239), (236, 0, 140), (255, 242, 0), (0, 0, 0)]

    def pixel(x, y):
        if 2 <= y <= 11 and x % 4 != 0:
            r, g, b = colours[min(x // 4, 3)]
            if not on:
                v = (r + g + b) // 3 // 2 + 96
                return (v, v, v)
            return (r, g, b)
        return FACE
    return pixel


def main():
    write('323.bmp', inks(True))
    write('1093.bmp', inks(False))


if __name__ == '__main__':
    main()
