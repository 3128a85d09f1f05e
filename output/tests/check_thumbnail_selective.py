#!/usr/bin/env python3
"""The selective colour of 8-bit RGB job thumbnails against the numpy model
of the colour tests: the job-file test leaves the matrix, the pixels before
the correction and the shown pixels (three planes each) in the folder, for
the frame's own correction ("thumbnail_selective") and for the film set of a
negative ("thumbnail_film").

usage: check_thumbnail_selective.py <folder>
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'color', 'tests'))
from selective_reference import correct  # noqa: E402


def check(base):
    matrix = np.frombuffer(open(base + 'matrix', 'rb').read(), dtype='<i2').reshape(6, 6)
    toned = np.frombuffer(open(base + 'rgb8', 'rb').read(), dtype=np.uint8).reshape(3, -1)
    shown = np.frombuffer(open(base + 'out8', 'rb').read(), dtype=np.uint8).reshape(3, -1).astype(np.int64)
    want = correct(matrix, toned, 255)
    bad = np.nonzero((shown != want).any(axis=0))[0]
    print('%s: %d pixels, %d differ' % (os.path.basename(base), toned.shape[1], bad.size))
    for i in bad[:5]:
        print('FAIL pixel %s: %s, wanted %s' % (list(toned[:, i]), list(shown[:, i]), list(want[:, i])))
    return bad.size == 0


def main():
    results = [check(os.path.join(sys.argv[1], name + '.')) for name in ('thumbnail_selective', 'thumbnail_film')]
    return 0 if all(results) else 1


if __name__ == '__main__':
    sys.exit(main())
