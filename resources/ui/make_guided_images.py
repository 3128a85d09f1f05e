#!/usr/bin/env python3
"""Draws the guided palette's images (our own simple artwork) into guided/.

usage: make_guided_images.py   (rewrites guided/*.bmp; the files are kept in the tree)

Step buttons are 22 x 22: the step's number in white on blue when active, in
grey on the button face when inactive. Run buttons are 20 x 20: Start a
triangle, Stop a square, coloured while they can act. 371 and 373 are the
palette's top and bottom bands, 80 x 15. 372 is the step area's ground,
stretched to the area's size. 374 is the marker beside the current step, an
arrow drawn on black, and 375 its mask: black where the arrow is, white where
the palette shows through.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bitmap_file  # noqa: E402

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "guided")
FACE, WHITE, GREY, BLUE = (192, 192, 192), (255, 255, 255), (128, 128, 128), (40, 80, 180)
DIGITS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "4": ["101", "101", "111", "001", "001"], "5": ["111", "100", "111", "001", "111"],
    "6": ["111", "100", "111", "101", "111"], "7": ["111", "001", "001", "001", "001"],
    "8": ["111", "101", "111", "101", "111"], "9": ["111", "101", "111", "001", "111"],
}


def number_pixels(text, size, scale=2):
    """The pixels of the number, centred in a square of that size."""
    width = (4 * len(text) - 1) * scale
    left, top = (size - width) // 2, (size - 5 * scale) // 2
    on = set()
    for i, ch in enumerate(text):
        for row, bits in enumerate(DIGITS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dx in range(scale):
                        for dy in range(scale):
                            on.add((left + (4 * i + col) * scale + dx, top + row * scale + dy))
    return on


def step_image(name, step, active):
    on = number_pixels(str(step), 22)
    ground, ink = (BLUE, WHITE) if active else (FACE, GREY)
    bitmap_file.write_bmp(os.path.join(HERE, name), 22, 22, lambda x, y: ink if (x, y) in on else ground)


def run_image(name, stop, active):
    colour = ((200, 0, 0) if stop else (0, 150, 0)) if active else GREY

    def pixel(x, y):
        if stop:
            inside = 5 <= x <= 14 and 5 <= y <= 14
        else:
            inside = 6 <= x <= 15 and abs(y - 10) <= (15 - x) * 2 // 3
        return colour if inside else FACE

    bitmap_file.write_bmp(os.path.join(HERE, name), 20, 20, pixel)


def band_image(name):
    bitmap_file.write_bmp(os.path.join(HERE, name), 80, 15,
                          lambda x, y: (40 + x, 80 + x, 180) if 3 <= y <= 11 else FACE)


def area_image(name):
    """A shaded panel with an etched edge, 16 x 64; it is stretched, so it has no detail to lose."""
    def pixel(x, y):
        if x == 0 or y == 0:
            return GREY
        if x == 15 or y == 63:
            return WHITE
        shade = 232 - y // 2
        return (shade - 16, shade - 8, shade)

    bitmap_file.write_bmp(os.path.join(HERE, name), 16, 64, pixel)


def marker_inside(x, y):
    """The arrow pointing right at the step button: 12 x 16."""
    return 1 <= x <= 10 and abs(2 * y - 15) <= 15 - (3 * x) // 2


def marker_images(image, mask):
    ink = (230, 120, 0)
    bitmap_file.write_bmp(os.path.join(HERE, image), 12, 16,
                          lambda x, y: ink if marker_inside(x, y) else (0, 0, 0))
    bitmap_file.write_bmp(os.path.join(HERE, mask), 12, 16,
                          lambda x, y: (0, 0, 0) if marker_inside(x, y) else WHITE)


def main():
    os.makedirs(HERE, exist_ok=True)
    # Step, active image, inactive image, for the steps without a tool image of the palette.
    for step, active, inactive in [(1, 1070, 1071), (2, 1033, 1034), (9, 1074, 1075), (10, 1076, 1077),
                                   (11, 1072, 1073)]:
        step_image(f"{active}.bmp", step, True)
        step_image(f"{inactive}.bmp", step, False)
    step_image("1032.bmp", 3, False)
    run_image("376.bmp", False, True)
    run_image("378.bmp", False, False)
    run_image("377.bmp", True, True)
    run_image("379.bmp", True, False)
    band_image("371.bmp")
    band_image("373.bmp")
    area_image("372.bmp")
    marker_images("374.bmp", "375.bmp")


if __name__ == "__main__":
    main()
