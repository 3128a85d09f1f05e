#!/usr/bin/env python3
"""The colour corrections of 8-bit RGB job thumbnails against the numpy models
of the colour tests: the job-file test leaves the pixels before the correction
and the shown pixels (three planes each) in the folder, with the selective
colour matrix of the frame's own correction ("thumbnail_selective") and of the
film set of a negative ("thumbnail_film"), and with the calibration profile of
each entry's own calibration ("thumbnail_calibration_a", "_b"), whose cube the
independent profile reader takes from the file.

usage: check_thumbnail_selective.py <folder>
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'color', 'tests'))
from calibration_reader import read_itp  # noqa: E402
from calibration_transfer import cube8_of, lookup8  # noqa: E402
from selective_reference import correct  # noqa: E402


def selective(base, toned):
    matrix = np.frombuffer(open(base + 'matrix', 'rb').read(), dtype='<i2').reshape(6, 6)
    return correct(matrix, toned, 255)


def calibration(base, toned):
    cube = cube8_of(np.array(read_itp(base + 'itp')['cube']))
    return lookup8(cube, toned.T.astype(np.int64)).T


def check(base, model):
    toned = np.frombuffer(open(base + 'rgb8', 'rb').read(), dtype=np.uint8).reshape(3, -1)
    shown = np.frombuffer(open(base + 'out8', 'rb').read(), dtype=np.uint8).reshape(3, -1).astype(np.int64)
    want = model(base, toned)
    bad = np.nonzero((shown != want).any(axis=0))[0]
    print('%s: %d pixels, %d differ' % (os.path.basename(base), toned.shape[1], bad.size))
    for i in bad[:5]:
        print('FAIL pixel %s: %s, wanted %s' % (list(toned[:, i]), list(shown[:, i]), list(want[:, i])))
    return bad.size == 0


def main():
    cases = [('thumbnail_selective', selective), ('thumbnail_film', selective),
             ('thumbnail_calibration_a', calibration), ('thumbnail_calibration_b', calibration)]
    results = [check(os.path.join(sys.argv[1], name + '.'), model) for name, model in cases]
    return 0 if all(results) else 1


if __name__ == '__main__':
    sys.exit(main())
