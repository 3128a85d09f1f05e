#!/usr/bin/env python3
"""The application store the options dialog test left, read by the independent
store reader: one "DFLT" block (id 16000, exactly 3976 bytes) whose "Gamma
Gradation" (double at +24) holds 3.0, the value confirmed by OK, not the one
applied and then abandoned by Abbruch; and one "OTNo" record (id 128, 2 bytes,
"Active Option Tab Number") holding tab 0, where the dialog closed.

usage: check_defaults_store.py STORE"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'foundation', 'tests'))
from record_store_reader import read_store  # noqa: E402

BLOCK_SIZE = 3976
GAMMA_GRADATION = 24


def main(path):
    records, problems = read_store(path)
    blocks = [r for r in records if r['type'] == b'DFLT']
    if [(r['id'], len(r['data'])) for r in blocks] != [(16000, BLOCK_SIZE)]:
        problems.append('DFLT records: %s' % [(r['id'], len(r['data'])) for r in blocks])
    else:
        gamma, = struct.unpack_from('<d', blocks[0]['data'], GAMMA_GRADATION)
        print('stored Gamma Gradation:', gamma)
        if gamma != 3.0:
            problems.append(f'Gamma Gradation {gamma}, not 3.0')
    tabs = [r for r in records if r['type'] == b'OTNo']
    if [(r['id'], r['name'], r['data']) for r in tabs] != [(128, b'Active Option Tab Number', b'\0\0')]:
        problems.append('OTNo records: %s' % [(r['id'], r['name'], r['data'].hex()) for r in tabs])
    for problem in problems:
        print('FAIL', problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
