#!/usr/bin/env python3
"""A PSD image through the whole session under Wine: chosen when the source asks for an image, prescanned,
scanned and transferred.

usage: psd_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

For an 8-bit and a 16-bit RGB PSD of smooth gradients (run-length packed, with a resolution resource),
generated here, in a fresh settings folder: the host answers the open-image dialog with the PSD, presses
Prescan, takes a snapshot of the window and scans by native transfer. The received image must be the
PSD's pixels (at 16 bits through the reader's output table) brought to its size, within 2 levels per
channel, and the preview must show what the scan delivered.
"""
import os
import struct
import sys

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'readers', 'tests'))
from seeded_session import DPI, finish, prepare, run, session_arguments  # noqa: E402
import transfer_expect  # noqa: E402
from make_psd_fixtures import packed_image, psd, resolution  # noqa: E402
from main_window_session import read_bmp  # noqa: E402
from preview_matches_scan_session import compare, resample, smooth  # noqa: E402

WIDTH, HEIGHT = 240, 160
TOLERANCE = 2


def write_psd(path, pixels, bits):
    """The pixels (rows of channel values) as an RGB PSD, one plane after the other, packed."""
    planes = []
    for c in range(3):
        for row in pixels[:, :, c]:
            values = [int(v) for v in row]
            planes.append(bytes(values) if bits == 8 else b''.join(struct.pack('>H', v) for v in values))
    with open(path, 'wb') as f:
        f.write(psd(channels=3, depth=bits, mode=3, width=WIDTH, height=HEIGHT, resources=resolution(DPI),
                    image=packed_image(planes)))


def check_received(case, pixels, bits):
    width, height, rows = read_bmp(os.path.join(case, 'received.bmp'))
    scan = numpy.array(rows, dtype=float)
    # A neutral 8-bit frame hands on the samples; 16-bit samples pass the reader's output table.
    expected = (transfer_expect.output_table(high_bit=True)[pixels >> 2] if bits == 16 else pixels).astype(float)
    expected = resample(resample(expected, height, 0), width, 1)
    worst = numpy.abs(scan - expected).max(axis=(0, 1))
    if (worst > TOLERANCE).any():
        return [f'the received {width}x{height} image differs from the PSD by up to {worst.round(1).tolist()} levels']
    return []


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_psd_session_')
    problems = []
    for bits in (8, 16):
        name = f'{bits}-bit RGB PSD'
        case = os.path.join(folder, f'psd{bits}')
        os.makedirs(case, exist_ok=True)
        if not prepare(case, bin_folder, runner, channels=3, image_bits=bits, seed=False):
            problems.append(f'{name}: preparing failed')
            continue
        pixels = smooth(3, bits, WIDTH, HEIGHT)
        image = os.path.join(case, 'sample.psd')
        write_psd(image, pixels, bits)
        ok, lines = run(runner, case, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native', '--choose', image,
                                       '--prescan', '--snapshot', 'window.bmp', '--out', 'received.bmp'])
        found = [] if ok else ['the host failed']
        found += [line for line in lines if line.startswith('notice:') or line.startswith('FAIL')]
        if not any(line.startswith('open-image: ') and line.endswith('sample.psd') for line in lines):
            found.append('the open-image dialog was not answered with the PSD')
        if 'images transferred: 1' not in lines:
            found.append('no image transferred')
        if not found:
            found = check_received(case, pixels, bits) + compare(case, lines)
        problems += [f'{name}: {p}' for p in found]
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
