"""Draws the negative tool's bitmaps: row marks, help, hand-set mark, the
collapse face while picking and the curves page's buttons (an active and a
greyed picture each). The expand, collapse and zoom faces are the sharpening
dialog's. Run from the resources folder."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from bitmap_file import write_bmp  # noqa: E402

GREY = (192, 192, 192)
DARK = (0, 0, 0)


def shape(inside, colour):
    return lambda x, y: colour if inside(x, y) else GREY


ART = {
    # maker, film line, profile: one, two and three bars
    421: (12, 12, shape(lambda x, y: 2 <= x <= 9 and 5 <= y <= 6, DARK)),
    428: (12, 12, shape(lambda x, y: 2 <= x <= 9 and y in (3, 4, 7, 8), DARK)),
    431: (12, 12, shape(lambda x, y: 2 <= x <= 9 and y in (2, 5, 8), DARK)),
    # help: a question mark block
    1089: (14, 14, shape(lambda x, y: (3 <= x <= 10 and y in (2, 3)) or (x in (9, 10) and 2 <= y <= 7)
                         or (6 <= x <= 7 and 6 <= y <= 8) or (6 <= x <= 7 and 10 <= y <= 11), (0, 0, 160))),
    # the mask as set automatically and by hand
    348: (12, 12, shape(lambda x, y: 2 <= x <= 9 and 2 <= y <= 9 and (x + y) % 2 == 0, (0, 128, 0))),
    349: (12, 12, shape(lambda x, y: abs(x - y) <= 1 or abs(x + y - 11) <= 1, (192, 0, 0))),
    # collapse while picking (red up)
    417: (12, 10, shape(lambda x, y: 2 + (9 - y) <= x <= 9 - (9 - y) and y >= 6, (192, 0, 0))),
}

PALE = (150, 150, 150)


def square(x, y):
    return 3 <= x <= 12 and 3 <= y <= 12


def rising(x, y):
    # a bent curve from the lower left to the upper right
    return abs((15 - y) - (x * x) // 15) <= 1 and 1 <= x <= 14


def smooth(x, y):
    # a gentle wave
    return 2 <= x <= 13 and y == round(8 - 3 * math.sin((x - 2) * math.pi / 5.5))


def reset(x, y):
    # an arrow turning back
    return (4 <= x <= 11 and y == 4) or (x == 11 and 4 <= y <= 11) or (4 <= x <= 11 and y == 11) or \
        (x in (3, 4) and 2 + abs(x - 4) <= y <= 6 - abs(x - 4))


def disk(x, y):
    # a floppy disk
    return 2 <= x <= 13 and 2 <= y <= 13 and not (5 <= x <= 10 and 3 <= y <= 6)


def disk_new(x, y):
    return (2 <= x <= 10 and 5 <= y <= 13 and not (4 <= x <= 8 and 6 <= y <= 8)) or \
        (x == 12 and 1 <= y <= 5) or (10 <= x <= 14 and y == 3)


def pair(active, inactive, inside, colour):
    ART[active] = (16, 16, shape(inside, colour))
    ART[inactive] = (16, 16, shape(inside, PALE))


pair(206, 382, square, DARK)  # all channels (the active faces 204-210 come with the tone buttons)
pair(204, 386, square, (220, 0, 0))
pair(208, 383, square, (0, 170, 0))
pair(210, 381, square, (0, 0, 220))
pair(351, 368, smooth, DARK)
pair(356, 369, reset, DARK)
pair(357, 370, disk, (0, 0, 128))
pair(367, 380, disk_new, (0, 0, 128))
ART[350] = (16, 16, shape(rising, DARK))
for active in (204, 206, 208, 210):
    del ART[active]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for number, (w, h, pixel) in ART.items():
        write_bmp(os.path.join(here, "tool", f"{number}.bmp"), w, h, pixel)
