#!/usr/bin/env python3
"""Draws the colour wheel picture (our own artwork) into this folder.

The wheel fills a circle of radius 0.425 x the picture's size around its
centre, as the wheel control maps points: hue grows clockwise from the right
(rows run downwards), saturation from the centre to the rim, lightness 0.5.

usage: make_artwork.py   (rewrites wheel.bmp; it is kept in the tree)
"""
import colorsys
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 128
RADIUS = 0.425 * SIZE
FACE = (192, 192, 192)


def wheel(x, y):
    dx, dy = x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2
    distance = math.hypot(dx, dy)
    if distance > RADIUS:
        return FACE
    hue = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
    r, g, b = colorsys.hls_to_rgb(hue, 0.5, distance / RADIUS)
    return tuple(int(c * 255 + 0.5) for c in (r, g, b))


def write_bmp(name, pixel):
    """24-bit bottom-up BMP; pixel(x, y) gives (r, g, b) with y from the top."""
    row = SIZE * 3
    pad = (4 - row % 4) % 4
    data = bytearray()
    for y in reversed(range(SIZE)):
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            data += bytes((b, g, r))
        data += bytes(pad)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(header + info + data)


write_bmp("wheel.bmp", wheel)
