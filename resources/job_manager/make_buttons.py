#!/usr/bin/env python3
"""Draws the job manager's six icon button images (our own simple artwork),
each as an available (coloured) and an unavailable (grey) 20 x 18 picture.

usage: make_buttons.py   (rewrites the .bmp files; they are kept in the tree)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 20, 18
FACE = (192, 192, 192)
GREY = (128, 128, 128)


def frame_sheet(x, y):
    """A small picture sheet."""
    return 3 <= x <= 12 and 3 <= y <= 12 and (x in (3, 12) or y in (3, 12))


def plus(x, y):
    return (14 <= x <= 18 and y == 14) or (x == 16 and 12 <= y <= 16)


def add_frame(x, y):
    return frame_sheet(x, y) or plus(x, y)


def add_all(x, y):
    return frame_sheet(x, y) or frame_sheet(x - 2, y - 2) and not (4 <= x <= 12 and 4 <= y <= 12) or plus(x, y)


def add_overview(x, y):
    grid = 2 <= x <= 13 and 2 <= y <= 13 and (x % 4 in (2, 3)) and (y % 4 in (2, 3))
    return grid or plus(x, y)


def delete(x, y):
    return 4 <= x <= 15 and 3 <= y <= 14 and (abs(x - y - 1) <= 0 or abs(x + y - 18) <= 0)


def edit(x, y):
    """A pencil."""
    return 3 <= x <= 15 and abs((x + y) - 19) <= 1 and 3 <= y <= 16


def copy(x, y):
    return frame_sheet(x, y) or (6 <= x <= 16 and 6 <= y <= 15 and (x in (6, 16) or y in (6, 15)) and not (x < 12 and y < 12))


def write(name, shape, colour):
    bitmap_file.write_bmp(os.path.join(HERE, name), W, H, lambda x, y: colour if shape(x, y) else FACE)


def main():
    for number, shape, colour in (("341", add_frame, (0, 120, 0)), ("342", add_all, (0, 120, 0)),
                                  ("422", add_overview, (0, 90, 180)), ("343", delete, (200, 0, 0)),
                                  ("344", edit, (40, 40, 40)), ("354", copy, (0, 0, 180))):
        write(number + ".bmp", shape, colour)
    for number, shape in (("352", add_frame), ("353", add_all), ("423", add_overview), ("345", delete),
                          ("346", edit), ("355", copy)):
        write(number + ".bmp", shape, GREY)


if __name__ == "__main__":
    main()
