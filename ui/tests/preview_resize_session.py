#!/usr/bin/env python3
"""The preview after the main window is resized, under Wine.

usage: preview_resize_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

Over a seeded session, the window is snapshotted as it opens, then opened again and its
corner dragged (the messages of a drag: WM_SIZING, then the size allowed) larger and then
smaller, and snapshotted after each. The preview at its new size shows the whole scan area
as it did before: its picture, averaged over a grid of cells, matches the first one's, and
no part of it keeps the picture of the old size.
"""
import os
import re
import subprocess
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools'))
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402

GRID = (8, 12)  # cells down and across
# The frame's marching lines run along the preview's edges: the cells are taken inside them.
EDGE = 4
TOLERANCE = 12  # levels per channel, for the resampling at another size


def snapshot_pixels(path):
    """The snapshot's pixels as a height x width x 3 array."""
    ppm = subprocess.run(['convert', path, '-depth', '8', 'ppm:-'], capture_output=True, check=True).stdout
    magic, width, height, maximum, rest = ppm.split(maxsplit=4)
    return numpy.frombuffer(rest[:int(width) * int(height) * 3], dtype=numpy.uint8).reshape(int(height),
                                                                                          int(width), 3)


def preview_cells(pixels, left, top, width, height):
    """The preview's picture averaged over the grid's cells."""
    area = pixels[top + EDGE:top + height - EDGE, left + EDGE:left + width - EDGE].astype(float)
    rows = numpy.array_split(area, GRID[0], axis=0)
    return numpy.array([[cell.mean(axis=(0, 1)) for cell in numpy.array_split(row, GRID[1], axis=1)]
                        for row in rows])


def session(runner, folder, extra, name):
    """(preview left, top, width, height) in the snapshot and its cells, or a problem."""
    ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--cancel', '--snapshot', name] + extra)
    placed = next((re.match(r'source window: preview (\d+)x(\d+) at (\d+),(\d+)', l) for l in lines
                   if l.startswith('source window: preview')), None)
    if not ok or not placed or not os.path.exists(os.path.join(folder, name)):
        return f'{name}: the host failed or reported no window'
    width, height, left, top = map(int, placed.groups())
    resized = next((re.match(r'source window: resized to \d+x\d+, preview (\d+)x(\d+)', l) for l in lines
                    if l.startswith('source window: resized')), None)
    if extra and not resized:
        return f'{name}: no resize reported'
    if resized:
        width, height = map(int, resized.groups())
    return (left, top, width, height), preview_cells(snapshot_pixels(os.path.join(folder, name)), left, top,
                                                     width, height)


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_preview_resize_')
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    if not problems:
        first = session(runner, folder, [], 'opened.bmp')
        if isinstance(first, str):
            problems.append(first)
        else:
            for size in ((1250, 750), (700, 450)):
                name = 'resized_%dx%d.bmp' % size
                after = session(runner, folder, ['--resize', str(size[0]), str(size[1])], name)
                if isinstance(after, str):
                    problems.append(after)
                    continue
                if after[0][2:] == first[0][2:]:
                    problems.append(f'{name}: the preview kept its size {first[0][2:]}')
                worst = numpy.abs(after[1] - first[1]).max(axis=2)
                bad = numpy.argwhere(worst > TOLERANCE)
                if len(bad):
                    row, column = bad[0]
                    problems.append(f'{name}: preview {after[0][2]}x{after[0][3]}: {len(bad)} of {worst.size} cells '
                                    f'differ from the opened window\'s, first at cell {row},{column}: '
                                    f'{after[1][row, column].round()} against {first[1][row, column].round()}')
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
