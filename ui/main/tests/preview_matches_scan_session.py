#!/usr/bin/env python3
"""With the settings a new user starts with, the preview shows what the scan delivers.

usage: preview_matches_scan_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

For a 48-bit and a 24-bit RGB TIFF and a 16-bit and an 8-bit grey TIFF of smooth gradients, each
smaller and larger than the preview, a fresh settings folder (no seeded frame: the source asks for the
image and makes its default frame), the host presses Prescan, takes a snapshot of the window and scans
by native transfer. The preview control's pixels must equal the received image brought to the preview's
size by numpy (enlarged: the nearest pixel; reduced: the mean of the pixels each preview pixel covers)
within 2 levels per channel, away from the frame outline at the preview's edge.
"""
import os
import sys

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'readers', 'tests'))
from seeded_session import DPI, finish, prepare, run, session_arguments  # noqa: E402
import make_tiff_fixtures as tiff  # noqa: E402
from main_window_session import preview_placement, read_bmp  # noqa: E402

# The image sizes, smaller and larger than the preview a new user's window shows (588 x 392).
SIZES = ((240, 160), (1200, 800))
MARGIN = 6          # preview pixels left out at each edge: the frame outline and its neighbours
TOLERANCE = 2


def smooth(channels, bits, width, height):
    """Gradients gentle enough that a pixel's neighbours differ by far less than a level at 8 bits."""
    top = (1 << bits) - 1
    u = (numpy.arange(width) / (width - 1))[numpy.newaxis, :]
    v = (numpy.arange(height) / (height - 1))[:, numpy.newaxis]
    planes = []
    for c in range(channels):
        ramp = u if c == 0 else v if c == 1 else (u + v) / 2
        value = (0.15 + 0.7 * ramp * (1 - 0.3 * c * u * v))
        planes.append(numpy.broadcast_to(numpy.round(value * top), (height, width)))
    return numpy.stack(planes, axis=2).astype(int)


def write_image(folder, channels, bits, width, height):
    img = smooth(channels, bits, width, height).tolist()
    place = lambda t, tags: tiff.add_strips(t, tags, img, bits, 8)
    tiff.compose(folder, 'sample', img, bits, '<', place, expect=False,
                 extra={296: (tiff.SHORT, [2]), 282: (tiff.RATIONAL, [(DPI, 1)]), 283: (tiff.RATIONAL, [(DPI, 1)])})


def resample(image, size, axis):
    """The image brought to size along the axis: the nearest pixel when enlarged, the mean of the pixels
    each new one covers when reduced."""
    starts = numpy.arange(size) * image.shape[axis] // size
    if image.shape[axis] <= size:
        return numpy.take(image, starts, axis=axis)
    counts = numpy.diff(numpy.append(starts, image.shape[axis]))
    shape = [1] * image.ndim
    shape[axis] = size
    return numpy.add.reduceat(image, starts, axis=axis) / counts.reshape(shape)


def compare(folder, lines):
    placement = preview_placement(lines)
    if not placement:
        return ['the host did not report the preview control']
    pw, ph, px, py = placement
    _, _, shot = read_bmp(os.path.join(folder, 'window.bmp'))
    _, _, scan = read_bmp(os.path.join(folder, 'received.bmp'))
    shot, scan = numpy.array(shot, dtype=int), numpy.array(scan, dtype=int)
    preview = shot[py:py + ph, px:px + pw]
    resized = resample(resample(scan, ph, 0), pw, 1)
    difference = numpy.abs(preview - resized)[MARGIN:ph - MARGIN, MARGIN:pw - MARGIN]
    worst = difference.max(axis=(0, 1))
    if (worst > TOLERANCE).any():
        mean_preview = preview[MARGIN:ph - MARGIN, MARGIN:pw - MARGIN].mean(axis=(0, 1)).round(1)
        mean_scan = resized[MARGIN:ph - MARGIN, MARGIN:pw - MARGIN].mean(axis=(0, 1)).round(1)
        return [f'preview and scan differ by up to {worst.tolist()} levels (means {mean_preview.tolist()} '
                f'against {mean_scan.tolist()})']
    return []


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_preview_scan_')
    problems = []
    for (width, height), channels, bits in [(size, c, b) for size in SIZES for c, b in ((3, 16), (3, 8), (1, 16), (1, 8))]:
        name = f'{channels * bits}-bit {width}x{height}'
        case = os.path.join(folder, name.replace(' ', '_'))
        os.makedirs(case, exist_ok=True)
        if not prepare(case, bin_folder, runner, channels=channels, image_bits=bits, seed=False):
            problems.append(f'{name}: preparing failed')
            continue
        write_image(case, channels, bits, width, height)
        ok, lines = run(runner, case, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native', '--choose',
                                       os.path.join(case, 'sample.tif'), '--prescan', '--snapshot', 'window.bmp',
                                       '--out', 'received.bmp'])
        found = [] if ok else ['the host failed']
        found += [line for line in lines if line.startswith('notice:') or line.startswith('FAIL')]
        if not found:
            found = compare(case, lines)
        problems += [f'{name}: {p}' for p in found]
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
