#!/usr/bin/env python3
"""Writes the overview tests' folder of 40 small colour TIFFs (landscape and
portrait in turn) with the reader tests' own TIFF composer."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'readers', 'tests'))
import make_tiff_fixtures as tiff  # noqa: E402


def main():
    out = os.path.join(sys.argv[1], 'overview')
    os.makedirs(out, exist_ok=True)
    for i in range(1, 41):
        width, height = (72, 48) if i % 2 else (48, 72)
        tiff.striped('pic%02d' % i, width, height, 3, 8, rows_per_strip=8, out=out, expect=False)


if __name__ == '__main__':
    main()
