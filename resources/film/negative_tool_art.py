"""Draws the negative tool's bitmaps: row marks, help, hand-set mark, expand
and collapse faces and the two zoom faces. Run from the resources folder."""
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
    # expand (down), collapse (up), collapse while picking (red up)
    438: (12, 10, shape(lambda x, y: 2 + y <= x <= 9 - y and y <= 3, DARK)),
    439: (12, 10, shape(lambda x, y: 2 + (9 - y) <= x <= 9 - (9 - y) and y >= 6, DARK)),
    417: (12, 10, shape(lambda x, y: 2 + (9 - y) <= x <= 9 - (9 - y) and y >= 6, (192, 0, 0))),
    # zoom in (plus) and out (minus)
    398: (12, 12, shape(lambda x, y: (2 <= x <= 9 and y in (5, 6)) or (x in (5, 6) and 2 <= y <= 9), DARK)),
    397: (12, 12, shape(lambda x, y: 2 <= x <= 9 and y in (5, 6), DARK)),
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for number, (w, h, pixel) in ART.items():
        write_bmp(os.path.join(here, "tool", f"{number}.bmp"), w, h, pixel)
