#!/usr/bin/env python3
"""Draws the pictures of the selective colour pages (our own artwork) into selective/.

Column headers: a chip of the sector's hue (30 degrees a sector); the
six-colour page's heads a chip of the source colour with a small arrow for
their preset menus. Row labels:
a chip of the colour. Bars (14 x 120): lightness dark to light, saturation grey
to the hue, hue the neighbours on either side; top is the "-" end. Marks,
indicators and scroll buttons: small black shapes on the face colour.

usage: make_selective_artwork.py   (rewrites selective/*.bmp; the files are kept in the tree)
"""
import colorsys
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "selective")
FACE = (192, 192, 192)
BLACK = (0, 0, 0)

HEADERS = [1039, 1044, 1043, 1045, 1040, 1046, 1038, 1047, 1041, 1048, 1042, 1049]
L_BARS = [275, 1056, 280, 1057, 276, 1058, 278, 1059, 277, 1060, 279, 1061]
S_BARS = [269, 1062, 274, 1063, 270, 1064, 272, 1065, 271, 1066, 273, 1067]
H_BARS = [281, 1050, 286, 1051, 282, 1052, 284, 1053, 283, 1054, 285, 1055]
ROWS = {298: (255, 0, 0), 292: (0, 255, 0), 266: (0, 0, 255), 287: (0, 255, 255), 295: (255, 0, 255),
        301: (255, 255, 0)}
HEADS = {299: (255, 0, 0), 293: (0, 255, 0), 267: (0, 0, 255), 288: (0, 255, 255), 296: (255, 0, 255),
         302: (255, 255, 0)}


def hls(h, l, s):
    return tuple(int(c * 255 + 0.5) for c in colorsys.hls_to_rgb(h % 1.0, l, s))


def bordered(width, height, inner):
    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return BLACK
        return inner(x, y)
    return pixel


def shape(width, height, inside):
    return lambda x, y: BLACK if inside(x, y) else FACE


def head_pixel(x, y, colour):
    """The colour chip on the left, a down arrow (the preset menu) on the right."""
    if x < 10:
        return colour
    return BLACK if 3 <= y <= 5 and abs(x - 12) <= 5 - y else FACE


def write(bitmap_id, width, height, pixel):
    bitmap_file.write_bmp(os.path.join(HERE, "%d.bmp" % bitmap_id), width, height, pixel)


def main():
    os.makedirs(HERE, exist_ok=True)
    for sector in range(12):
        hue = sector / 12.0
        write(HEADERS[sector], 20, 10, bordered(20, 10, lambda x, y, h=hue: hls(h, 0.5, 1.0)))
        write(L_BARS[sector], 14, 120, bordered(14, 120, lambda x, y, h=hue: hls(h, 0.1 + 0.8 * y / 119, 1.0)))
        write(S_BARS[sector], 14, 120, bordered(14, 120, lambda x, y, h=hue: hls(h, 0.5, y / 119)))
        write(H_BARS[sector], 14, 120,
              bordered(14, 120, lambda x, y, h=hue: hls(h - 1 / 6.0 + (y / 119) / 3.0, 0.5, 1.0)))
    for bitmap_id, colour in ROWS.items():
        write(bitmap_id, 10, 10, bordered(10, 10, lambda x, y, c=colour: c))
    for bitmap_id, colour in HEADS.items():
        write(bitmap_id, 16, 10, bordered(16, 10, lambda x, y, c=colour: head_pixel(x, y, c)))
    # Marks: an empty and a filled box; indicators: an empty and a filled arrowhead.
    write(391, 8, 6, shape(8, 6, lambda x, y: x in (0, 7) or y in (0, 5)))
    write(392, 8, 6, shape(8, 6, lambda x, y: True))
    write(393, 6, 8, shape(6, 8, lambda x, y: x == 5 or abs(y - 3.5) * 1.4 + 0.5 > x >= abs(y - 3.5) * 1.4 - 0.5))
    write(394, 6, 8, shape(6, 8, lambda x, y: x >= abs(y - 3.5) * 1.4 - 0.5))
    write(395, 6, 8, shape(6, 8, lambda x, y: x == 0 or abs(y - 3.5) * 1.4 + 0.5 > 5 - x >= abs(y - 3.5) * 1.4 - 0.5))
    write(396, 6, 8, shape(6, 8, lambda x, y: 5 - x >= abs(y - 3.5) * 1.4 - 0.5))
    # Scroll buttons: arrows left and right (the range buttons use the sharpening dialog's zoom pictures).
    write(387, 9, 9, bordered(9, 9, lambda x, y: BLACK if 2 + abs(y - 4) <= x <= 6 else FACE))
    write(388, 9, 9, bordered(9, 9, lambda x, y: BLACK if 2 <= x <= 6 - abs(y - 4) else FACE))
    # The all-six toggle: filled when on, an empty frame when off.
    write(232, 11, 125, bordered(11, 125, lambda x, y: (96, 96, 96)))
    write(304, 11, 125, bordered(11, 125, lambda x, y: FACE))


if __name__ == "__main__":
    main()
