#!/usr/bin/env python3
"""Draws the colour pictures (our own artwork) into this folder.

The wheel fills a circle of radius 0.425 x the picture's size around its
centre, as the wheel control maps points: hue grows clockwise from the right
(rows run downwards), saturation from the centre to the rim, lightness 0.5.

The IT8 picture shows a target card whose patch field (12 colour rows of 22
patches, a gap, the grey row of 2 row units) is framed in red, as the
current frame must be drawn round it for the calibration.

usage: make_artwork.py   (rewrites wheel.bmp and it8_frame.bmp; both are kept in the tree)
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


IT8_WIDTH, IT8_HEIGHT = 200, 140
CELL = 8  # pixels of one patch column and one row unit
FIELD_LEFT, FIELD_TOP = (IT8_WIDTH - 22 * CELL) // 2, 12
CARD = (236, 232, 220)
FRAME = (220, 0, 0)


def it8_frame(x, y):
    column, unit = (x - FIELD_LEFT) // CELL, (y - FIELD_TOP) // CELL
    field_right, field_bottom = FIELD_LEFT + 22 * CELL, FIELD_TOP + 15 * CELL
    # The red frame lies one pixel outside the field.
    on_frame = (FIELD_LEFT - 2 <= x <= field_right + 1 and FIELD_TOP - 2 <= y <= field_bottom + 1
                and (x in (FIELD_LEFT - 2, field_right + 1) or y in (FIELD_TOP - 2, field_bottom + 1)))
    if on_frame:
        return FRAME
    if not (0 <= column < 22 and 0 <= unit < 15) or unit == 12:
        return FACE if x < 4 or y < 4 or x >= IT8_WIDTH - 4 or y >= IT8_HEIGHT - 4 else CARD
    if unit > 12:
        level = int(255 - column * 255 / 21 + 0.5)
        return (level, level, level)
    hue = column / 22.0
    lightness = 0.25 + 0.5 * (unit % 4) / 3.0
    saturation = 1.0 - 0.25 * (unit // 4)
    r, g, b = colorsys.hls_to_rgb(hue, lightness, saturation)
    return tuple(int(c * 255 + 0.5) for c in (r, g, b))


def write_bmp(name, width, height, pixel):
    bitmap_file.write_bmp(os.path.join(HERE, name), width, height, pixel)


write_bmp("wheel.bmp", SIZE, SIZE, wheel)
write_bmp("it8_frame.bmp", IT8_WIDTH, IT8_HEIGHT, it8_frame)
