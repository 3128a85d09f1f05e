#!/usr/bin/env python3
"""Draws the densitometer panel's button images (our own simple artwork), 16 x 14 on the button face.

usage: make_artwork.py   (rewrites the .bmp files beside it; they are kept in the tree)

313 mirror top-bottom: two triangles pointing up and down about a line.
307 quarter turn: a square with a corner arrow.
311 mirror left-right: two triangles pointing left and right about a line.
316 navigator switch: a small picture frame with a frame rectangle in it.
323, 1093 output conversion on and off: four ink swatches (C, M, Y, K), greyed when off.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..'))
import bitmap_file  # noqa: E402

FACE = (192, 192, 192)
BLACK = (0, 0, 0)
W, H = 16, 14


def write(name, pixel):
    bitmap_file.write_bmp(os.path.join(HERE, name), W, H, pixel)


def mirror_vertical(x, y):
    if y == 7 and 2 <= x <= 13:
        return BLACK
    dx = abs(x - 8)
    if 1 <= y <= 5 and dx <= (y - 1):
        return BLACK
    if 9 <= y <= 13 and dx <= (13 - y):
        return BLACK
    return FACE


def mirror_horizontal(x, y):
    return mirror_vertical(y + 1, x - 1) if 1 <= x <= 14 else FACE


def turn(x, y):
    if (x in (3, 10) and 5 <= y <= 12) or (y in (5, 12) and 3 <= x <= 10):
        return BLACK
    if y == 2 and 6 <= x <= 12 or x == 12 and 2 <= y <= 4 or (y == 3 and x == 11) or (y == 4 and x in (11, 13)):
        return BLACK
    return FACE


def navigator(x, y):
    if (x in (1, 14) and 1 <= y <= 12) or (y in (1, 12) and 1 <= x <= 14):
        return BLACK
    if (x in (5, 10) and 4 <= y <= 9) or (y in (4, 9) and 5 <= x <= 10):
        return (255, 255, 255)
    return (96, 128, 160) if 2 <= x <= 13 and 2 <= y <= 11 else FACE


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
    write('313.bmp', mirror_vertical)
    write('307.bmp', turn)
    write('311.bmp', mirror_horizontal)
    write('316.bmp', navigator)
    write('323.bmp', inks(True))
    write('1093.bmp', inks(False))


if __name__ == '__main__':
    main()
