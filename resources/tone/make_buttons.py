#!/usr/bin/env python3
"""Draws the tone tools' channel and colour-model button faces and the fixed
pipette window's gamut markers (our own simple artwork) into buttons/.

usage: make_buttons.py   (rewrites buttons/*.bmp; the files are kept in the tree)

16 x 16 pixels: 202 / 203 the master button in RGB / CMY display (three
stripes), 206 the master channel (grey square), 204 / 208 / 210 red, green,
blue and 212 / 214 / 216 cyan, magenta, yellow channel squares; 7037 grey,
7038 / 7041 three dots in RGB / CMY, 7039 / 7042 three bars in RGB / CMY for
the colour-model button; 196 a warning triangle (out of gamut), 197 a tick;
7040 a written sheet (the expert dialog's statistics report).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 16
FACE, BLACK, GREY, WHITE = (192, 192, 192), (0, 0, 0), (128, 128, 128), (255, 255, 255)
RED, GREEN, BLUE = (238, 0, 0), (0, 187, 0), (0, 0, 187)
CYAN, MAGENTA, YELLOW = (0, 153, 204), (204, 0, 102), (255, 204, 51)


def write_bmp(name, pixel):
    bitmap_file.write_bmp(os.path.join(HERE, "buttons", name), SIZE, SIZE, pixel)


def square(colour):
    def pixel(x, y):
        if 3 <= x <= 12 and 3 <= y <= 12:
            return BLACK if x in (3, 12) or y in (3, 12) else colour
        return FACE
    return pixel


def stripes(colours):
    def pixel(x, y):
        if 2 <= x <= 13 and 3 <= y <= 12:
            return colours[(x - 2) // 4]
        return FACE
    return pixel


def dots(colours):
    centres = ((5, 6), (10, 6), (7.5, 10.5))
    def pixel(x, y):
        for (cx, cy), colour in zip(centres, colours):
            if (x - cx) ** 2 + (y - cy) ** 2 <= 6:
                return colour
        return FACE
    return pixel


def bars(colours):
    def pixel(x, y):
        for i, colour in enumerate(colours):
            if 3 <= x <= 12 and 3 + 4 * i <= y <= 4 + 4 * i:
                return colour
        return FACE
    return pixel


def warning(x, y):
    """A black-edged yellow triangle with an exclamation mark."""
    half = (y - 1) * 0.5
    if 1 <= y <= 14 and abs(x - 7.5) <= half:
        if y == 14 or abs(x - 7.5) > half - 1.2:
            return BLACK
        if x in (7, 8) and (4 <= y <= 9 or 11 <= y <= 12):
            return BLACK
        return YELLOW
    return FACE


def tick(x, y):
    on = (y == x + 3 and 6 <= x <= 7) or (y == x + 4 and 5 <= x <= 7) or \
         (x + y == 17 and 7 <= x <= 13) or (x + y == 18 and 7 <= x <= 13)
    return GREEN if on else FACE


def report_sheet(x, y):
    """A white sheet with a black edge and four lines of text."""
    if 3 <= x <= 12 and 1 <= y <= 14:
        if x in (3, 12) or y in (1, 14):
            return BLACK
        return GREY if y in (4, 6, 8, 10) and 5 <= x <= 10 else WHITE
    return FACE


def main():
    os.makedirs(os.path.join(HERE, "buttons"), exist_ok=True)
    write_bmp("202.bmp", stripes((RED, GREEN, BLUE)))
    write_bmp("203.bmp", stripes((CYAN, MAGENTA, YELLOW)))
    write_bmp("206.bmp", square(GREY))
    for name, colour in (("204", RED), ("208", GREEN), ("210", BLUE), ("212", CYAN), ("214", MAGENTA),
                         ("216", YELLOW)):
        write_bmp(name + ".bmp", square(colour))
    write_bmp("7037.bmp", square(WHITE))
    write_bmp("7038.bmp", dots((RED, GREEN, BLUE)))
    write_bmp("7041.bmp", dots((CYAN, MAGENTA, YELLOW)))
    write_bmp("7039.bmp", bars((RED, GREEN, BLUE)))
    write_bmp("7042.bmp", bars((CYAN, MAGENTA, YELLOW)))
    write_bmp("196.bmp", warning)
    write_bmp("197.bmp", tick)
    write_bmp("7040.bmp", report_sheet)


if __name__ == "__main__":
    main()
