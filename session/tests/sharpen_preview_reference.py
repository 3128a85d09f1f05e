#!/usr/bin/env python3
"""Numerical check of the sharpening preview's rendering against numpy: the
image inverted where the frame asks, through the three tone tables the tool
reports, then the unsharp mask of the sharpening filters' model (the preview
leaves the same border rows and columns unfiltered).

Usage: sharpen_preview_reference.py [runner...] sharpen_preview_tool
"""
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'sharpen', 'tests'))
from sharpen_reference import sharpen, test_image  # noqa: E402

CASES = [
    # width, rows, threshold, amount, limit, soft, light, dark, matrix, negative, invert
    (41, 29, 10, 50, 100, 0, 50, 50, 0, 0, 0),
    (38, 31, 3, 180, 60, 1, 80, 30, 1, 0, 0),
    (35, 27, 6, 150, 40, 1, 70, 60, 2, 1, 0),
    (33, 25, 0, 300, 100, 0, 100, 100, 2, 0, 1),
]


def main():
    runner, tool = sys.argv[1:-1], sys.argv[-1]
    rng = np.random.default_rng(65)
    failures = 0
    for n, (width, rows, *params) in enumerate(CASES):
        threshold, amount, limit, soft, light, dark, matrix, negative, invert = params
        img = test_image(rng, rows, width, 3, 8)
        src, out, tables = 'preview%d.raw' % n, 'preview%d.out' % n, 'preview%d.tables' % n
        with open(src, 'wb') as f:
            f.write(img.astype(np.uint8).tobytes())
        subprocess.run(runner + [tool, str(width), str(rows)] + [str(p) for p in params] + [src, out, tables],
                       check=True)
        table = np.frombuffer(open(tables, 'rb').read(), dtype=np.uint8).astype(np.int64).reshape(3, 256)
        toned = 255 - img if invert else img.copy()
        for p in range(3):
            toned[:, p, :] = table[p][toned[:, p, :]]
        want = sharpen(toned, 1, threshold, amount, limit, soft, light, dark, matrix, negative, bits=8)
        got = np.frombuffer(open(out, 'rb').read(), dtype=np.uint8).astype(np.int64).reshape(want.shape)
        bad = np.argwhere(got != want)
        if len(bad):
            r, p, x = bad[0]
            print('FAIL case %d: %d samples differ, first at row %d plane %d column %d: %d, wanted %d'
                  % (n, len(bad), r, p, x, got[r, p, x], want[r, p, x]))
            failures += 1
    print('%d previews checked, %d failed' % (len(CASES), failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
