#!/usr/bin/env python3
"""Draws the histogram tool's grey ramps and marker triangles (our own simple artwork) into histogram/.

usage: make_histogram_artwork.py   (rewrites the .bmp files; they are kept in the tree)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "histogram")
# The markers' ground: the corner colour, which the strips leave out.
GROUND = (255, 0, 255)
DARK_BLUE, LIGHT_BLUE, GREY, OUTLINE = (0, 0, 160), (120, 170, 255), (160, 160, 160), (0, 0, 0)
WIDTH, HEIGHT, TIP = 13, 7, 6


def ramp(rising):
    """256 x 16 grey levels, black to white (rising) or white to black."""
    def pixel(x, y):
        level = x if rising else 255 - x
        return (level, level, level)
    return pixel


def triangle(up, fill, edge=OUTLINE):
    """A triangle whose tip is column 6 of the top row (up) or of the bottom row (down)."""
    def pixel(x, y):
        depth = y if up else HEIGHT - 1 - y   # rows from the tip
        half = depth
        if abs(x - TIP) > half:
            return GROUND
        if abs(x - TIP) == half or depth == HEIGHT - 1:
            return edge
        return fill
    return pixel


def write_bmp(name, width, height, pixel):
    bitmap_file.write_bmp(os.path.join(HERE, name), width, height, pixel)


if __name__ == "__main__":
    write_bmp("233.bmp", 256, 16, ramp(True))
    write_bmp("234.bmp", 256, 16, ramp(False))
    write_bmp("7009.bmp", WIDTH, HEIGHT, triangle(True, DARK_BLUE))
    write_bmp("7010.bmp", WIDTH, HEIGHT, triangle(False, DARK_BLUE))
    write_bmp("7011.bmp", WIDTH, HEIGHT, triangle(False, GREY))
    write_bmp("7012.bmp", WIDTH, HEIGHT, triangle(True, LIGHT_BLUE))
    write_bmp("7013.bmp", WIDTH, HEIGHT, triangle(True, GREY, LIGHT_BLUE))
