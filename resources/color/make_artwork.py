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
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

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
    bitmap_file.write_bmp(os.path.join(HERE, name), SIZE, SIZE, pixel)


write_bmp("wheel.bmp", wheel)
