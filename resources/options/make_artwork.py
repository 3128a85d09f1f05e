"""Draws the two images of the auto-pipette mid factor dialog: a grey wedge
running dark to mid (the first factor) and mid to bright (the second)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
from bitmap_file import write_bmp  # noqa: E402

WIDTH, HEIGHT = 16, 12


def wedge(low, high):
    def pixel(x, y):
        if y in (0, HEIGHT - 1) or x in (0, WIDTH - 1):
            return (0, 0, 0)
        v = low + (high - low) * (x - 1) // (WIDTH - 3)
        return (v, v, v)
    return pixel


here = os.path.dirname(__file__)
write_bmp(os.path.join(here, "mid_dark.bmp"), WIDTH, HEIGHT, wedge(0, 128))
write_bmp(os.path.join(here, "mid_bright.bmp"), WIDTH, HEIGHT, wedge(128, 255))
