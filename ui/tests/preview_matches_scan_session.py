#!/usr/bin/env python3
"""With the settings a new user starts with, the preview shows what the scan delivers.

usage: preview_matches_scan_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

For a 48-bit and a 24-bit RGB TIFF and a 16-bit and an 8-bit grey TIFF of smooth gradients, a fresh
settings folder (no seeded frame: the source asks for the image and makes its default frame), the host
presses Prescan, takes a snapshot of the window and scans by native transfer. The preview control's
pixels must equal the received image enlarged to the preview's size (nearest pixel, numpy) within 2
levels per channel, away from the frame outline at the preview's edge.
"""
import os
import re
import sys

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'readers', 'tests'))
from seeded_session import DPI, finish, prepare, run, session_arguments  # noqa: E402
import make_tiff_fixtures as tiff  # noqa: E402
from main_window_session import read_bmp  # noqa: E402

WIDTH, HEIGHT = 240, 160
MARGIN = 6          # preview pixels left out at each edge: the frame outline and its neighbours
TOLERANCE = 2


def smooth(x, y, c, bits):
    """Gradients gentle enough that a pixel's neighbours differ by far less than a level at 8 bits."""
    top = (1 << bits) - 1
    u, v = x / (WIDTH - 1), y / (HEIGHT - 1)
    value = (0.15 + 0.7 * (u if c == 0 else v if c == 1 else (u + v) / 2) * (1 - 0.3 * c * u * v))
    return int(round(value * top))


def write_image(folder, channels, bits):
    img = [[[smooth(x, y, c, bits) for c in range(channels)] for x in range(WIDTH)] for y in range(HEIGHT)]
    place = lambda t, tags: tiff.add_strips(t, tags, img, bits, 8)
    tiff.compose(folder, 'sample', img, bits, '<', place, expect=False,
                 extra={296: (tiff.SHORT, [2]), 282: (tiff.RATIONAL, [(DPI, 1)]), 283: (tiff.RATIONAL, [(DPI, 1)])})


def compare(folder, lines):
    match = next((re.match(r'source window: preview (\d+)x(\d+) at (\d+),(\d+)', line) for line in lines
                  if line.startswith('source window: preview')), None)
    if not match:
        return ['the host did not report the preview control']
    pw, ph, px, py = map(int, match.groups())
    _, _, shot = read_bmp(os.path.join(folder, 'window.bmp'))
    _, _, scan = read_bmp(os.path.join(folder, 'received.bmp'))
    shot, scan = numpy.array(shot, dtype=int), numpy.array(scan, dtype=int)
    preview = shot[py:py + ph, px:px + pw]
    rows = numpy.arange(ph) * scan.shape[0] // ph
    columns = numpy.arange(pw) * scan.shape[1] // pw
    enlarged = scan[rows][:, columns]
    difference = numpy.abs(preview - enlarged)[MARGIN:ph - MARGIN, MARGIN:pw - MARGIN]
    worst = difference.max(axis=(0, 1))
    if (worst > TOLERANCE).any():
        mean_preview = preview[MARGIN:ph - MARGIN, MARGIN:pw - MARGIN].mean(axis=(0, 1)).round(1)
        mean_scan = enlarged[MARGIN:ph - MARGIN, MARGIN:pw - MARGIN].mean(axis=(0, 1)).round(1)
        return [f'preview and scan differ by up to {worst.tolist()} levels (means {mean_preview.tolist()} '
                f'against {mean_scan.tolist()})']
    return []


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_preview_scan_')
    problems = []
    for channels, bits in ((3, 16), (3, 8), (1, 16), (1, 8)):
        case = os.path.join(folder, f'{channels * bits}-bit')
        os.makedirs(case, exist_ok=True)
        if not prepare(case, bin_folder, runner, channels=channels, image_bits=bits, seed=False):
            problems.append(f'{channels * bits}-bit: preparing failed')
            continue
        write_image(case, channels, bits)
        ok, lines = run(runner, case, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native', '--choose',
                                       os.path.join(case, 'sample.tif'), '--prescan', '--snapshot', 'window.bmp',
                                       '--out', 'received.bmp'])
        found = [] if ok else ['the host failed']
        found += [line for line in lines if line.startswith('notice:') or line.startswith('FAIL')]
        if not found:
            found = compare(case, lines)
        problems += [f'{channels * bits}-bit: {p}' for p in found]
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
