#!/usr/bin/env python3
"""Draws the images of the palette's tool buttons, the main window's tool strip,
the orientation buttons and the frame page (our own simple artwork) into tools/.

usage: make_tool_images.py   (rewrites tools/*.bmp; the files are kept in the tree)

Tool buttons are 22 x 22, everything else 16 x 16, on the button face. A tool's
"active" image (its correction is in the frame) adds a green corner; its
"unavailable" image is the glyph etched in grey; a switch that is on shows its
glyph on a light blue ground. 101 is the palette's logo, 240 x 64.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FACE, BLACK, WHITE, GREY = (192, 192, 192), (0, 0, 0), (255, 255, 255), (128, 128, 128)
ON = (176, 212, 255)
ACTIVE = (0, 176, 0)


class Glyph:
    """Coloured pixels over the face; later strokes cover earlier ones."""

    def __init__(self, size):
        self.size = size
        self.pixels = {}
        self.ground = FACE

    def dot(self, x, y, colour=BLACK):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[(x, y)] = colour

    def line(self, x0, y0, x1, y1, colour=BLACK):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)

    def box(self, x0, y0, x1, y1, colour=BLACK, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge or fill:
                    self.dot(x, y, colour if edge else (fill(x, y) if callable(fill) else fill))

    def ring(self, cx, cy, r, colour=BLACK, width=0.6, fill=None):
        for y in range(self.size):
            for x in range(self.size):
                d = math.hypot(x - cx, y - cy)
                if abs(d - r) < width:
                    self.dot(x, y, colour)
                elif fill and d < r:
                    self.dot(x, y, fill)

    def pixel(self, x, y):
        return self.pixels.get((x, y), self.ground)


def write(name, glyph):
    bitmap_file.write_bmp(os.path.join(HERE, "tools", f"{name}.bmp"), glyph.size, glyph.size, glyph.pixel)


def active(glyph):
    """The tool's correction is in the frame: a green corner."""
    n = glyph.size
    for y in range(n - 6, n - 1):
        for x in range(n - 6, n - 1):
            if x + y >= 2 * n - 8:
                glyph.dot(x, y, ACTIVE)
    return glyph


def unavailable(glyph):
    """The glyph etched: its dark strokes grey over a white copy one pixel down
    and right, its fills pale."""
    etched = Glyph(glyph.size)
    dark = [p for p, c in glyph.pixels.items() if sum(c) < 3 * 96]
    for (x, y) in dark:
        etched.dot(x + 1, y + 1, WHITE)
    for p, c in glyph.pixels.items():
        if sum(c) >= 3 * 96:
            etched.dot(*p, (216, 216, 216))
    for p in dark:
        etched.dot(*p, GREY)
    return etched


def switched_on(glyph):
    glyph.ground = ON
    return glyph


# The palette's tools, 22 x 22.

def expert():
    g = Glyph(22)
    for i, (y, knob) in enumerate(((5, 12), (10, 6), (15, 15))):
        g.line(3, y, 18, y)
        g.box(knob - 1, y - 2, knob + 1, y + 2, BLACK, (0, 0, 200))
    return g


def magnifier(inner=None):
    g = Glyph(22)
    g.ring(9, 9, 6, BLACK, 0.9, fill=(230, 240, 255) if inner else WHITE)
    for k in range(3):
        g.line(13 + k, 14, 19 + k, 20)
    if inner == "plus":
        g.line(6, 9, 12, 9)
        g.line(9, 6, 9, 12)
    elif inner == "minus":
        g.line(6, 9, 12, 9)
    elif inner == "box":
        g.box(7, 7, 11, 11)
    return g


def global_colour():
    g = Glyph(22)
    hues = [(230, 0, 0), (240, 200, 0), (0, 190, 0), (0, 170, 230), (0, 0, 230), (210, 0, 180)]
    g.box(3, 3, 18, 18, BLACK, lambda x, y: hues[(x - 4) * 6 // 14])
    return g


def selective_colour():
    g = Glyph(22)
    colours = [(230, 0, 0), (0, 190, 0), (0, 0, 230), (0, 170, 230), (210, 0, 180), (240, 220, 0)]
    for i, c in enumerate(colours):
        x, y = 3 + (i % 3) * 6, 5 + (i // 3) * 6
        g.box(x, y, x + 4, y + 4, BLACK, c)
    return g


def gradation():
    g = Glyph(22)
    g.box(3, 3, 18, 18, BLACK, WHITE)
    points = [(4 + i, round(17 - 13 * (0.5 - 0.5 * math.cos(math.pi * i / 13)))) for i in range(14)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        g.line(x0, y0, x1, y1, (200, 0, 0))
    return g


def histogram():
    g = Glyph(22)
    heights = [3, 6, 10, 13, 11, 7, 9, 12, 8, 4, 2, 5]
    for i, h in enumerate(heights):
        g.line(5 + i, 18, 5 + i, 18 - h)
    g.line(3, 19, 18, 19)
    return g


def wand(star=BLACK, frame=None, ground=None):
    g = Glyph(22)
    if ground:
        g.ground = ground
    if frame:
        g.box(1, 1, 20, 20, frame)
        g.box(2, 2, 19, 19, frame)
    for k in range(2):
        g.line(4 + k, 18, 14 + k, 8)
    for dx, dy in ((0, -4), (0, 4), (-4, 0), (4, 0), (-3, -3), (3, 3), (-3, 3), (3, -3)):
        g.line(15, 6, 15 + dx, 6 + dy, star)
    return g


def pipette():
    g = Glyph(22)
    for k in range(3):
        g.line(4 + k, 17, 12 + k, 9)
    g.ring(15, 6, 3, BLACK, 0.8, fill=(60, 60, 60))
    g.line(3, 18, 4, 19, (0, 0, 200))
    return g


def palette_tools():
    write(225, expert())
    write(1025, unavailable(expert()))
    write(238, magnifier())
    write(1015, magnifier("box"))
    write(1091, magnifier("plus"))
    write(1092, magnifier("minus"))
    for normal, busy, off, draw in ((239, 248, 1026, global_colour), (240, 251, 1027, selective_colour),
                                    (241, 249, 1028, gradation), (242, 250, 1029, histogram)):
        write(normal, draw())
        write(busy, active(draw()))
        write(off, unavailable(draw()))
    write(243, wand())
    write(7003, wand(star=(220, 160, 0)))
    write(420, wand(frame=(0, 0, 200)))
    write(7004, wand(star=(220, 160, 0), frame=(0, 0, 200)))
    write(339, wand(ground=(160, 160, 160)))
    write(1030, unavailable(wand()))
    write(244, pipette())
    write(1031, unavailable(pipette()))


# The orientation buttons, 16 x 16.

LETTER_F = ["#####", "#....", "#....", "####.", "#....", "#....", "#...."]


def card(g):
    """A white card with a blue edge, which the orientation images turn and mirror."""
    g.box(1, 1, 14, 14, (0, 0, 160), WHITE)
    return g


def turned_letter(turns):
    g = card(Glyph(16))
    g.box(2, 2, 3, 3, (220, 0, 0), (220, 0, 0))  # the card's top-left corner, turned with it below
    for _ in range(turns):
        g.pixels = {(15 - y, x): c for (x, y), c in g.pixels.items()}
    for row, text in enumerate(LETTER_F):
        for col, c in enumerate(text):
            if c != "#":
                continue
            x, y = col * 2 - 4, row * 2 - 7  # centred, doubled
            for _ in range(turns):
                x, y = -y - 1, x  # a quarter turn clockwise
            for dx in (0, 1):
                for dy in (0, 1):
                    g.dot(8 + x + dx, 8 + y + dy)
    return g


def mirror(vertical, on):
    g = card(Glyph(16))
    for i in range(6):
        for j in range(-i // 2, i // 2 + 1):
            near, far = (1 + i, 8 + j), (14 - i, 8 + j)
            if vertical:
                near, far = near[::-1], far[::-1]
            g.dot(*near)
            g.dot(*far, BLACK if on else GREY)
    if vertical:
        g.line(1, 8, 14, 8, (0, 0, 200))
    else:
        g.line(8, 1, 8, 14, (0, 0, 200))
    return switched_on(g) if on else g


def overlay(on):
    g = Glyph(16)
    g.box(2, 2, 13, 13, BLACK, WHITE)
    g.box(5, 5, 10, 10, (200, 0, 0), (255, 200, 200))
    return switched_on(g) if on else g


def orientation():
    for turns in range(4):
        write(307 + turns, turned_letter(turns))
    write(311, mirror(False, False))
    write(312, mirror(False, True))
    write(313, mirror(True, False))
    write(314, mirror(True, True))
    write(315, overlay(False))
    write(316, overlay(True))


# The main window's tool strip, 16 x 16.

def target(on):
    g = Glyph(16)
    g.ring(7.5, 7.5, 5.5, BLACK, 0.6, fill=WHITE)
    g.line(7, 1, 7, 14, (200, 0, 0))
    g.line(1, 7, 14, 7, (200, 0, 0))
    return switched_on(g) if on else g


def lamp(on):
    g = Glyph(16)
    g.ring(7.5, 6.5, 4, BLACK, 0.7, fill=(255, 230, 60) if on else WHITE)
    g.dot(6, 5, WHITE if on else (230, 230, 230))
    g.box(6, 11, 9, 14, BLACK, GREY)
    return switched_on(g) if on else g


def focus(mode):
    g = Glyph(16)
    g.ring(7.5, 7.5, 6, BLACK, 0.6, fill=(210, 230, 255))
    if mode == 0:
        g.line(3, 12, 12, 3, (200, 0, 0))
    elif mode == 1:
        g.box(6, 6, 9, 9, BLACK, (0, 0, 200))
    elif mode == 2:
        g.line(7, 3, 7, 12, (200, 0, 0))
        g.line(3, 7, 12, 7, (200, 0, 0))
    else:
        g.line(4, 7, 11, 7, (0, 150, 0))
        g.line(4, 8, 11, 8, (0, 150, 0))
    return g


def stairs():
    g = Glyph(16)
    for step in range(4):
        g.box(2 + step * 3, 13 - step * 3, 4 + step * 3, 13, BLACK, (60 * step, 60 * step, 60 * step + 40))
    return g


def it8(on):
    g = Glyph(16)
    colours = [(230, 0, 0), (0, 190, 0), (0, 0, 230), (240, 220, 0), (0, 170, 230), (210, 0, 180)]
    for i, c in enumerate(colours):
        x, y = 1 + (i % 3) * 5, 3 + (i // 3) * 5
        grey = sum(c) // 3
        g.box(x, y, x + 4, y + 4, BLACK, c if on else (grey, grey, grey))
    return switched_on(g) if on else g


def dust(on):
    g = Glyph(16)
    g.box(0, 1, 15, 14, GREY, (250, 245, 225))
    for x, y in ((3, 4), (9, 3), (12, 9), (5, 11), (8, 7), (2, 12)):
        g.box(x, y, x + 1, y + 1)
    g.line(10, 11, 13, 12, (140, 90, 40))  # a scratch
    if on:
        g.line(1, 14, 14, 1, (0, 0, 200))
    return switched_on(g) if on else g


def sheets(count):
    g = Glyph(16)
    for i in range(count):
        x, y = 1 + i * 2, 1 + i * 2
        g.box(x, y, x + 5, y + 5, BLACK, WHITE)
    # The count of passes as a row of blue marks under the sheets.
    for i in range(count):
        g.box(1 + i * 2, 14, 1 + i * 2, 15, (0, 0, 200))
    g.box(x + 1, y + 1, x + 4, y + 4, BLACK, (120, 180, 230))
    return g


def focus_label():
    g = Glyph(16)
    g.box(0, 2, 15, 13, GREY, WHITE)
    return g


# The tool strip's buttons of device operations, information and the preview,
# each a picture of what it does.

BLUE, GREEN, RED, YELLOW = (0, 0, 200), (0, 150, 0), (210, 0, 0), (250, 220, 40)


def pattern(g, x0, y0, rows, colour):
    for row, text in enumerate(rows):
        for col, c in enumerate(text):
            if c == "#":
                g.dot(x0 + col, y0 + row, colour)


def eject():
    g = Glyph(16)
    for y in range(3, 9):
        g.line(8 - (y - 2), y, 7 + (y - 2), y, BLUE)
    g.line(2, 3 + 6, 13, 3 + 6, BLACK)
    g.box(2, 11, 13, 13, BLACK, (120, 170, 230))
    return g


def information():
    g = Glyph(16)
    g.ring(7.5, 7.5, 6.5, (0, 0, 120), 0.7, fill=(40, 90, 210))
    pattern(g, 6, 3, ["##", "", "##", "##", "##", "##", "##", "####"], WHITE)
    return g


def help_mark():
    g = Glyph(16)
    g.ring(7.5, 7.5, 6.5, (150, 110, 0), 0.7, fill=YELLOW)
    pattern(g, 5, 3, ["#####", "#...##", "....##", "..##", "..##", "", "..##", "..##"], BLACK)
    return g


def scanner_lamp():
    """A lamp tube with rays."""
    g = Glyph(16)
    g.box(2, 6, 13, 9, BLACK, (255, 250, 190))
    g.line(3, 7, 12, 7, WHITE)
    for x in (3, 7, 11):
        g.line(x, 4, x + 1, 1, (230, 160, 0))
        g.line(x + 1, 11, x, 14, (230, 160, 0))
    return g


def holder(arrow):
    """The film holder (a strip with its holes) and where it moves: back, home or forward."""
    g = Glyph(16)
    g.box(0, 9, 15, 14, BLACK, (90, 60, 30))
    for x in range(1, 15, 3):
        g.dot(x, 10, WHITE)
        g.dot(x, 13, WHITE)
    g.box(2, 11, 6, 12, (200, 170, 120), (200, 170, 120))
    g.box(9, 11, 13, 12, (200, 170, 120), (200, 170, 120))
    if arrow == "home":
        for y in range(1, 5):
            g.line(8 - y, y, 7 + y, y, RED)
        g.box(4, 5, 11, 7, RED, (255, 220, 200))
    else:
        tip, tail = (1, 14) if arrow == "back" else (14, 1)
        step = 1 if tip < tail else -1
        g.line(tip, 4, tail, 4, GREEN)
        for k in range(4):
            g.line(tip + step * k, 4 - k, tip + step * k, 4 + k, GREEN)
    return g


def reset_arrow():
    g = Glyph(16)
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - 7.5, y - 8)
            if 4.3 < d < 6.5 and not (x > 8 and y < 6):
                g.dot(x, y, GREEN)
    g.line(9, 1, 13, 5, (0, 90, 0))
    g.line(9, 5, 13, 5, (0, 90, 0))
    g.box(6, 7, 9, 9, BLACK, (180, 180, 180))
    return g


def gear(colour):
    g = Glyph(16)
    for k in range(8):
        a = k * math.pi / 4
        x, y = round(7.5 + 6 * math.cos(a)), round(7.5 + 6 * math.sin(a))
        g.box(x - 1, y - 1, x, y, BLACK, colour)
    g.ring(7.5, 7.5, 4.5, BLACK, 0.7, fill=colour)
    g.ring(7.5, 7.5, 1.6, BLACK, 0.6, fill=WHITE)
    return g


def guided_list():
    """A small window with its list of steps, the current one marked."""
    g = Glyph(16)
    g.box(2, 0, 13, 15, BLACK, WHITE)
    g.box(2, 0, 13, 2, BLACK, BLUE)
    for i, y in enumerate((4, 7, 10, 13)):
        g.box(4, y, 5, y + 1, GREEN if i == 0 else GREY, GREEN if i == 0 else GREY)
        g.line(7, y, 11, y, BLACK)
    return g


def reopen():
    """An opened picture and the arrow round of a new prescan."""
    g = Glyph(16)
    g.box(1, 4, 11, 14, BLACK, (140, 200, 250))
    g.box(2, 10, 10, 13, (40, 140, 40), (40, 140, 40))
    g.ring(3.5, 5.5, 1.5, YELLOW, 0.8, fill=YELLOW)
    g.line(10, 1, 14, 1, GREEN)
    g.line(14, 1, 14, 6, GREEN)
    g.line(12, 4, 14, 6, GREEN)
    g.line(14, 6, 15, 4, GREEN)
    return g


def rotate():
    g = Glyph(16)
    g.box(1, 6, 10, 14, BLACK, (140, 200, 250))
    g.box(2, 11, 9, 13, (40, 140, 40), (40, 140, 40))
    for y in range(16):
        for x in range(16):
            if 5.3 < math.hypot(x - 9.5, y - 7.5) < 6.5 and x >= 9 and y <= 7:
                g.dot(x, y, BLUE)
    g.line(13, 7, 16, 7, BLUE)
    g.line(14, 8, 15, 8, BLUE)
    return g


def filmstrip_offset():
    g = Glyph(16)
    g.box(0, 3, 15, 12, BLACK, (90, 60, 30))
    for x in range(1, 15, 3):
        g.dot(x, 4, WHITE)
        g.dot(x, 11, WHITE)
    g.box(1, 6, 5, 9, (200, 170, 120), (200, 170, 120))
    g.box(8, 6, 12, 9, (200, 170, 120), (200, 170, 120))
    g.line(7, 0, 7, 15, RED)
    return g


def delete_frame():
    g = Glyph(16)
    g.box(1, 2, 12, 12, BLACK, (140, 200, 250))
    for k in range(2):
        g.line(6 + k, 6, 14 + k, 14, RED)
        g.line(14 + k, 6, 6 + k, 14, RED)
    return g


def extremes():
    """The brightest point above, the darkest below: the button's two halves."""
    g = Glyph(16)
    g.box(1, 0, 14, 7, GREY, WHITE)
    g.box(1, 8, 14, 15, GREY, (40, 40, 40))
    g.ring(7.5, 3.5, 2.2, (230, 160, 0), 0.7, fill=YELLOW)
    g.ring(7.5, 11.5, 2.2, (90, 90, 160), 0.7, fill=BLACK)
    return g


DIGITS = {"1": [".#", "##", ".#", ".#", ".#"], "2": ["##.", "..#", ".#.", "#..", "###"]}


def frame_numbers():
    g = Glyph(16)
    g.box(0, 0, 8, 8, (220, 150, 0), (255, 245, 200))
    g.box(6, 6, 15, 15, BLUE, (210, 225, 255))
    pattern(g, 2, 2, DIGITS["1"], BLACK)
    pattern(g, 10, 9, DIGITS["2"], BLACK)
    return g


# The strip's buttons without a state of their own: button id, image id, picture.
STRIP_PICTURES = [(1199, 399, eject), (1200, 400, information), (1201, 401, help_mark),
                  (1202, 402, scanner_lamp), (1203, 403, lambda: holder("back")), (1204, 404, lambda: holder("home")),
                  (1205, 405, lambda: holder("forward")), (1206, 406, reset_arrow),
                  (1212, 407, lambda: gear((120, 170, 230))), (1215, 408, lambda: gear((230, 170, 120))),
                  (1217, 409, guided_list), (1220, 410, reopen), (1221, 411, rotate), (1222, 412, filmstrip_offset),
                  (1223, 413, delete_frame), (1224, 1096, extremes), (1225, 1097, frame_numbers)]


def tool_strip():
    write(256, target(True))
    write(260, target(False))
    write(255, lamp(True))
    write(261, lamp(False))
    for mode, name in enumerate((253, 257, 258, 1017)):
        write(name, focus(mode))
    write(1095, stairs())
    write(1024, it8(True))
    write(1023, it8(False))
    write(1084, dust(True))
    write(1085, dust(False))
    write(340, focus_label())
    for count, name in enumerate((1102, 1101, 1100, 1099, 1098, 338), start=1):
        write(name, sheets(count))
    for _, name, draw in STRIP_PICTURES:
        write(name, draw())


# The frame page's and the main window's other images, which no control
# shows: a frame outline, each in its own colour with its own corner marks.

FRAME_IMAGES = [227, 245, 246, 247, 418, 419, 219, 7007, 7008, 252, 259, 226, 1090, 1094]


def frame_image(index):
    g = Glyph(16)
    hue = index * 2 * math.pi / len(FRAME_IMAGES)
    colour = tuple(int(128 + 110 * math.cos(hue + k * 2 * math.pi / 3)) for k in range(3))
    g.box(2, 3, 13, 12, BLACK, colour)
    for mark in range(index % 4 + 1):
        g.box(4 + mark * 2, 7, 4 + mark * 2, 8, WHITE)
    return g


# The frame page's state images, 12 x 12: the proportional link of the
# scales (a closed or a broken chain), the width and height locks (a shut or
# an open padlock) and the resolution bound to the list (a list with its last
# line marked, or a plain one).

def chain(linked):
    """Two links: hooked into each other, or pulled apart."""
    g = Glyph(12)
    if linked:
        g.box(0, 3, 6, 8)
        g.box(5, 4, 11, 7)
    else:
        g.box(0, 3, 4, 8)
        g.box(7, 3, 11, 8)
        g.dot(5, 1)
        g.dot(6, 10)
    return g


def padlock(locked):
    g = Glyph(12)
    g.box(1, 6, 10, 11, BLACK, (224, 176, 48))
    g.box(3, 1, 8, 6)
    for y in range(2, 6):
        g.dot(4, y, FACE)
    for x in range(4, 8):
        g.dot(x, 2, FACE)
    if not locked:
        g.box(3, 1, 3, 5, FACE)
        g.dot(3, 1, FACE)
    return g


def list_bound(bound):
    g = Glyph(12)
    g.box(1, 0, 10, 11, BLACK, WHITE)
    for y in (3, 5, 7, 9):
        g.line(3, y, 8, y, GREY)
    if bound:
        g.line(3, 9, 8, 9, (200, 0, 0))
        g.line(3, 8, 8, 8, (200, 0, 0))
    return g


def frame_page_states():
    for name, glyph in ((7060, chain(True)), (7061, chain(False)), (7062, padlock(True)), (7063, padlock(False)),
                        (7064, list_bound(True)), (7065, list_bound(False))):
        write(name, glyph)


def logo(x, y):
    """A ring and a quill stroke on a band fading from green to the face."""
    d = math.hypot(x - 44, y - 32)
    if abs(d - 22) < 3.5:
        return WHITE
    if 0 <= (x - 30) - 1.6 * (50 - y) < 5 and 14 < y < 52:
        return (250, 240, 200)
    t = min(1.0, x / 240 * 1.3)
    return tuple(int(a + (b - a) * t) for a, b in zip((0, 110, 80), FACE))


def main():
    os.makedirs(os.path.join(HERE, "tools"), exist_ok=True)
    palette_tools()
    orientation()
    tool_strip()
    frame_page_states()
    for index, name in enumerate(FRAME_IMAGES):
        write(name, frame_image(index))
    bitmap_file.write_bmp(os.path.join(HERE, "tools", "101.bmp"), 240, 64, logo)


if __name__ == "__main__":
    main()
