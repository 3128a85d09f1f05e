"""The two item images of the owner-drawn combos (bitmaps 7045 and 7047), 12 x 12."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from bitmap_file import write_bmp  # noqa: E402

WHITE = (255, 255, 255)


def check_mark(x, y):
    """A green tick: the item is in use."""
    on = (y == 6 + (x - 2) and 2 <= x <= 4) or (y == 8 - (x - 4) and 4 <= x <= 10)
    on = on or (y == 7 + (x - 2) and 2 <= x <= 4) or (y == 9 - (x - 4) and 4 <= x <= 10)
    return (0, 140, 0) if on else WHITE


def document(x, y):
    """A small page with lines: a stored record."""
    if x in (2, 9) and 1 <= y <= 10 or y in (1, 10) and 2 <= x <= 9:
        return (64, 64, 64)
    if 4 <= x <= 7 and y in (3, 5, 7):
        return (0, 0, 160)
    return WHITE


here = os.path.dirname(__file__)
write_bmp(os.path.join(here, "7045.bmp"), 12, 12, check_mark)
write_bmp(os.path.join(here, "7047.bmp"), 12, 12, document)
