#!/usr/bin/env python3
"""Draws the subject dialog's slider symbols (our own simple artwork) into this folder.

usage: make_artwork.py   (rewrites the .bmp files; they are kept in the tree)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 20
BLACK, WHITE, GREY, FACE = (0, 0, 0), (255, 255, 255), (128, 128, 128), (192, 192, 192)


def write_bmp(name, pixel):
    bitmap_file.write_bmp(os.path.join(HERE, name), SIZE, SIZE, pixel)


def contrast(x, y):
    """A circle, black on the left half, white on the right."""
    dx, dy = x - 9.5, y - 9.5
    if dx * dx + dy * dy > 81:
        return FACE
    if dx * dx + dy * dy > 64:
        return BLACK
    return BLACK if dx < 0 else WHITE


def brightness(x, y):
    """A sun: a white disc with rays."""
    dx, dy = x - 9.5, y - 9.5
    d = dx * dx + dy * dy
    if d <= 16:
        return WHITE if d <= 9 else BLACK
    if d <= 72 and (abs(dx) < 1 or abs(dy) < 1 or abs(abs(dx) - abs(dy)) < 1):
        return BLACK
    return FACE


def ramp(light):
    """A wedge from dark to light; the marked end shows which tones move."""
    def pixel(x, y):
        if y < 4 or y > 15:
            return FACE
        level = x * 255 // (SIZE - 1)
        marked = (x >= 14) if light else (x <= 5)
        if marked and (y == 4 or y == 15):
            return BLACK
        return (level, level, level)
    return pixel


# 5 x 7 glyphs of the mid-tone switch: N normal, L logarithmic.
GLYPHS = {
    "N": ["X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X", "X...X"],
    "L": ["X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"],
}


def letter(glyph):
    """The letter twice the glyph's size, black on the face colour, in a thin frame."""
    rows = GLYPHS[glyph]

    def pixel(x, y):
        if x in (0, SIZE - 1) or y in (0, SIZE - 1):
            return GREY
        gx, gy = (x - 5) // 2, (y - 3) // 2
        if 0 <= gx < 5 and 0 <= gy < 7 and rows[gy][gx] == "X":
            return BLACK
        return FACE
    return pixel


if __name__ == "__main__":
    write_bmp("contrast.bmp", contrast)
    write_bmp("brightness.bmp", brightness)
    write_bmp("highlights.bmp", ramp(True))
    write_bmp("shadows.bmp", ramp(False))
    write_bmp("shift_normal.bmp", letter("N"))
    write_bmp("shift_log.bmp", letter("L"))
