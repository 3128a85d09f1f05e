#!/usr/bin/env python3
"""The selective colour of an 8-bit RGB job thumbnail against the numpy model
of the colour tests: the job-file test leaves the frame's matrix, the pixels
after the tone tables and the shown pixels (three planes each) in the folder.

usage: check_thumbnail_selective.py <folder>
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'color', 'tests'))
from selective_reference import correct  # noqa: E402


def main():
    base = os.path.join(sys.argv[1], 'thumbnail_selective.')
    matrix = np.frombuffer(open(base + 'matrix', 'rb').read(), dtype='<i2').reshape(6, 6)
    toned = np.frombuffer(open(base + 'rgb8', 'rb').read(), dtype=np.uint8).reshape(3, -1)
    shown = np.frombuffer(open(base + 'out8', 'rb').read(), dtype=np.uint8).reshape(3, -1).astype(np.int64)
    want = correct(matrix, toned, 255)
    bad = np.nonzero((shown != want).any(axis=0))[0]
    print('%d pixels, %d differ' % (toned.shape[1], bad.size))
    for i in bad[:5]:
        print('FAIL pixel %s: %s, wanted %s' % (list(toned[:, i]), list(shown[:, i]), list(want[:, i])))
    return 1 if bad.size else 0


if __name__ == '__main__':
    sys.exit(main())
