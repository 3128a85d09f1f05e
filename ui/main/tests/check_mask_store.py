#!/usr/bin/env python3
"""The masks that a real polygon and a real lasso stored under Wine, read by
the independent store reader: "MASK" records 1 "Maske_1" and 2 "Maske_2",
each the reference rectangle (0, 0, width, height), the 32-byte region
header (dwSize 32, iType 1, nCount, nRgnSize = 16 x nCount, rcBound the
rectangles' bounding box) and nCount rectangles inside the reference.

usage: check_mask_store.py STORE   (exit 77 when the session left no store)"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'foundation', 'tests'))
from record_store_reader import read_store  # noqa: E402


def check_mask(record, problems):
    data = record['data']
    label = 'mask %d' % record['id']
    if len(data) < 48:
        problems.append('%s: %d bytes' % (label, len(data)))
        return
    reference = struct.unpack_from('<4i', data, 0)
    size, kind, count, region_size = struct.unpack_from('<4I', data, 16)
    bound = struct.unpack_from('<4i', data, 32)
    if reference[:2] != (0, 0) or reference[2] < 100 or reference[3] < 100:
        problems.append('%s: reference %s' % (label, reference))
    if (size, kind) != (32, 1) or count == 0 or region_size != 16 * count or len(data) != 48 + region_size:
        problems.append('%s: header %s in %d bytes' % (label, (size, kind, count, region_size), len(data)))
        return
    rects = [struct.unpack_from('<4i', data, 48 + 16 * i) for i in range(count)]
    union = (min(r[0] for r in rects), min(r[1] for r in rects), max(r[2] for r in rects), max(r[3] for r in rects))
    if union != bound:
        problems.append('%s: bound %s, rectangles span %s' % (label, bound, union))
    for r in rects:
        if not (0 <= r[0] < r[2] <= reference[2] and 0 <= r[1] < r[3] <= reference[3]):
            problems.append('%s: rectangle %s outside %s' % (label, r, reference))
            break
    # Region data lists bands top to bottom, each left to right.
    if rects != sorted(rects, key=lambda r: (r[1], r[0])):
        problems.append('%s: rectangles out of band order' % label)


def main(path):
    if not os.path.exists(path):
        print('SKIP: no store from the session (%s)' % path)
        return 77
    records, problems = read_store(path)
    masks = sorted((r for r in records if r['type'] == b'MASK'), key=lambda r: r['id'])
    names = [(r['id'], r['name']) for r in masks]
    if names != [(1, b'Maske_1'), (2, b'Maske_2')]:
        problems.append('masks: %s' % names)
    for record in masks:
        check_mask(record, problems)
    for problem in problems:
        print('FAIL', problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
