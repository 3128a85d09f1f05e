#!/usr/bin/env python3
"""Draws the global colour dialog's pictures (our own simple artwork) into global_color/.

usage: make_global_color.py   (rewrites global_color/*.bmp; the files are kept in the tree)

7014-7019 the slider ends' colour dots (cyan, magenta, yellow, red, green,
blue); 7020 / 7021 a range's check mark set / clear; 7022 / 7023 the grid's
row swatches stacked red, green, blue / cyan, magenta, yellow; 7024-7026 the
gear lever up, middle, down; 7027-7032 the range labels highlights, midtones,
shadows, each selected and not; 7033 the colour circle (158 x 128, full
saturation at radius 50, red at the right, hues running clockwise) with six
dots of the sector colours around it; 7035 / 7036 the all-ranges mark set / clear.
"""
import colorsys
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "global_color")
FACE, BLACK, GREY, WHITE = (192, 192, 192), (0, 0, 0), (128, 128, 128), (255, 255, 255)
RED, GREEN, BLUE = (230, 0, 0), (0, 180, 0), (0, 0, 230)
CYAN, MAGENTA, YELLOW = (0, 190, 230), (220, 0, 160), (250, 220, 0)


def write(number, width, height, pixel):
    bitmap_file.write_bmp(os.path.join(HERE, "%d.bmp" % number), width, height, pixel)


def dot(colour, size=11):
    c = (size - 1) / 2

    def pixel(x, y):
        d = math.hypot(x - c, y - c)
        if d <= c - 1:
            return colour
        if d <= c:
            return BLACK
        return FACE
    return pixel


def check(selected, size=11):
    def pixel(x, y):
        if x in (0, size - 1) or y in (0, size - 1):
            return GREY
        if selected and (y == x + 1 or y == x + 2) and 2 <= x <= 4:
            return BLACK
        if selected and (y == 12 - x or y == 13 - x) and 4 <= x <= 8:
            return BLACK
        return WHITE
    return pixel


def swatches(colours, width=11, height=39):
    """Three framed squares stacked, one per grid row."""
    row = height // 3

    def pixel(x, y):
        band, inner = divmod(y, row)
        if inner == 0 or x in (0, width - 1):
            return FACE
        if inner in (1, row - 1) or x in (1, width - 2):
            return BLACK
        return colours[band]
    return pixel


def lever(position, width=13, height=36):
    """A slot with a knob in the top, middle or bottom third."""
    third = height // 3
    top = position * third

    def pixel(x, y):
        if top + 2 <= y <= top + third - 3 and 1 <= x <= width - 2:
            edge = y in (top + 2, top + third - 3) or x in (1, width - 2)
            return BLACK if edge else GREY
        if x in (5, 7) and 2 <= y <= height - 3:
            return BLACK
        if x == 6 and 2 <= y <= height - 3:
            return WHITE
        return FACE
    return pixel


def range_label(band, selected, width=36, height=12):
    """A grey ramp from white to black; the range's third framed, the rest faint."""
    third = width // 3

    def pixel(x, y):
        mine = band * third <= x < (band + 1) * third
        level = 255 - x * 255 // (width - 1)
        if mine:
            if y in (0, height - 1) or x in (band * third, (band + 1) * third - 1):
                return BLACK if selected else GREY
            if not selected:
                level = (level + 2 * 192) // 3
            return (level, level, level)
        faint = (level + 3 * 192) // 4
        return (faint, faint, faint)
    return pixel


def circle(x, y):
    dx, dy = x - 79, y - 64
    d = math.hypot(dx, dy)
    if d <= 50:
        # Clockwise on the screen from the right, as the model reads it.
        hue = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
        r, g, b = colorsys.hls_to_rgb(hue, 0.5, d / 50)
        return (round(r * 255), round(g * 255), round(b * 255))
    if d <= 51:
        return GREY
    for k, colour in enumerate((RED, YELLOW, GREEN, CYAN, BLUE, MAGENTA)):
        a = k * math.pi / 3
        if math.hypot(x - (79 + 68 * math.cos(a)), y - (64 + 57 * math.sin(a))) <= 5:
            return colour
    return FACE


def main():
    os.makedirs(HERE, exist_ok=True)
    for number, colour in zip(range(7014, 7020), (CYAN, MAGENTA, YELLOW, RED, GREEN, BLUE)):
        write(number, 11, 11, dot(colour))
    write(7020, 11, 11, check(True))
    write(7021, 11, 11, check(False))
    write(7022, 11, 39, swatches((RED, GREEN, BLUE)))
    write(7023, 11, 39, swatches((CYAN, MAGENTA, YELLOW)))
    for position in range(3):
        write(7024 + position, 13, 36, lever(position))
    for band in range(3):
        write(7027 + 2 * band, 36, 12, range_label(band, True))
        write(7028 + 2 * band, 36, 12, range_label(band, False))
    write(7033, 158, 128, circle)
    write(7035, 11, 11, check(True))
    write(7036, 11, 11, check(False))


if __name__ == "__main__":
    main()
