#!/usr/bin/env python3
"""Draws the overview's button images and its small window icon (our own
simple artwork): 22 x 22 pictures for the buttons along the top, a 16 x 16
icon of a four-cell grid.

usage: make_artwork.py   (rewrites the files; they are kept in the tree)
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
S = 22
FACE = (192, 192, 192)
INK = (0, 0, 0)
ON = (40, 90, 200)


def folder(x, y):
    return 3 <= x <= 18 and 7 <= y <= 17 and (x in (3, 18) or y in (7, 17)) or (4 <= x <= 9 and y == 5)


def printer(x, y):
    return (4 <= x <= 17 and 9 <= y <= 15 and (x in (4, 17) or y in (9, 15))) or (
        7 <= x <= 14 and 4 <= y <= 9 and (x in (7, 14) or y == 4))


def refresh(x, y):
    r = ((x - 11) ** 2 + (y - 11) ** 2) ** 0.5
    return 5.5 <= r <= 7 and not (x > 11 and y < 11) or (15 <= x <= 18 and 3 <= y <= 6 and x + y >= 20)


def play(x, y):
    return 7 <= x <= 15 and abs(y - 11) <= (x - 7) * 0.6


def pause(x, y):
    return 5 <= y <= 16 and (7 <= x <= 9 or 13 <= x <= 15)


def by_name(x, y):
    a = 4 <= y <= 16 and (abs(x - 7.5) * 2.4 <= (y - 3)) and (abs(x - 7.5) * 2.4 >= (y - 6) or y == 12)
    z = (x - 13 in range(6) and y in (4, 16)) or (13 <= x <= 18 and 4 <= y <= 16 and x - 13 == (16 - y) * 5 // 12)
    return a or z


def by_size(x, y):
    return (3 <= x <= 8 and 12 <= y <= 17) or (10 <= x <= 18 and 4 <= y <= 17 and (x in (10, 18) or y in (4, 17)))


def by_date(x, y):
    r = ((x - 11) ** 2 + (y - 11) ** 2) ** 0.5
    return 6.5 <= r <= 8 or (x == 11 and 6 <= y <= 11) or (y == 11 and 11 <= x <= 15)


def write(number, shape, colour=INK):
    bitmap_file.write_bmp(os.path.join(HERE, f"{number}.bmp"), S, S,
                          lambda x, y: colour if shape(x, y) else FACE)


def write_icon(path):
    size = 16
    rows = []
    for y in reversed(range(size)):
        row = b""
        for x in range(size):
            edge = x in (0, 7, 8, 15) or y in (0, 7, 8, 15)
            row += bytes((60, 60, 60, 255)) if edge else bytes((230, 170, 90, 255))
        rows.append(row)
    xor = b"".join(rows)
    mask = bytes(4 * size)  # every pixel drawn
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22)
    with open(path, "wb") as out:
        out.write(directory + image)


write(444, folder)
write(445, printer)
write(446, refresh)
write(458, refresh, ON)
write(447, play)
write(448, pause)
write(451, by_name)
write(452, by_name, ON)
write(456, by_size)
write(457, by_size, ON)
write(454, by_date)
write(455, by_date, ON)
write_icon(os.path.join(HERE, "overview.ico"))
