#!/usr/bin/env python3
"""Draws the jobs folder's icon (our own simple artwork): the yellow folder the
settings folders show, with a job sheet (a list of entries) on it, at 32 x 32
and, averaged from it, 16 x 16.

usage: make_folder_icon.py   (rewrites jobs_folder.ico; it is kept in the tree)
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (0, 0, 0, 0)
# Red, green, blue, alpha.
OUTLINE = (128, 96, 16, 255)
TAB = (216, 168, 32, 255)
BODY = (240, 200, 64, 255)
EDGE = (233, 194, 61, 255)
SHADOW = (128, 96, 16, 31)
SHEET = (255, 255, 255, 255)
SHEET_EDGE = (96, 96, 96, 255)
ENTRY = (40, 90, 200, 255)
MARK = (0, 160, 0, 255)


def folder_pixel(x, y):
    if 2 <= x <= 13 and y == 8 or x == 2 and 8 <= y <= 27 or 2 <= x <= 29 and y in (13, 27) or x == 29 and 11 <= y <= 27:
        return OUTLINE
    if 13 <= x <= 14 and 9 <= y <= 10 and x - 13 <= y - 9 or 14 <= x <= 29 and y == 11:
        return OUTLINE
    if 3 <= x <= 28 and 9 <= y <= 12 and (x <= 12 or y >= 11 or x - 13 < y - 9):
        return TAB
    if 3 <= x <= 28 and 14 <= y <= 26:
        return EDGE if x in (3, 28) or y == 14 else BODY
    if x == 30 and 12 <= y <= 28 or 3 <= x <= 30 and y == 28:
        return SHADOW
    return CLEAR


def sheet_pixel(x, y):
    """A sheet of three entries, each a mark and a line."""
    if not (15 <= x <= 26 and 15 <= y <= 26):
        return None
    if x in (15, 26) or y in (15, 26):
        return SHEET_EDGE
    for row in (18, 21, 24):
        if y == row and 17 <= x <= 18:
            return MARK
        if y == row and 20 <= x <= 24:
            return ENTRY
    return SHEET


def large():
    return [[sheet_pixel(x, y) or folder_pixel(x, y) for x in range(32)] for y in range(32)]


def halved(pixels):
    """Each 2 x 2 block averaged, colours weighted by their alpha."""
    out = []
    for y in range(0, len(pixels), 2):
        row = []
        for x in range(0, len(pixels), 2):
            block = [pixels[y + dy][x + dx] for dy in (0, 1) for dx in (0, 1)]
            alpha = sum(p[3] for p in block)
            if alpha == 0:
                row.append(CLEAR)
                continue
            colour = tuple((sum(p[c] * p[3] for p in block) + alpha // 2) // alpha for c in range(3))
            row.append(colour + ((alpha + 2) // 4,))
        out.append(row)
    return out


def icon_image(pixels):
    """A 32-bit bitmap image with its mask, as an icon file holds it."""
    size = len(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b''.join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
    stride = (size + 31) // 32 * 4
    mask = b''
    for row in reversed(pixels):
        bits = 0
        for x, p in enumerate(row):
            if p[3] == 0:
                bits |= 1 << (stride * 8 - 1 - x)
        mask += bits.to_bytes(stride, 'big')
    return header + colours + mask


def main():
    big = large()
    images = [(32, icon_image(big)), (16, icon_image(halved(big)))]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in images:
        data += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(os.path.join(HERE, 'jobs_folder.ico'), 'wb') as out:
        out.write(data + b''.join(image for _, image in images))


if __name__ == '__main__':
    main()
