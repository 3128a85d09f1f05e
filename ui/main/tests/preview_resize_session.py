#!/usr/bin/env python3
"""The preview after the main window is resized or turned, under Wine.

usage: preview_resize_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

Over a seeded session, Prescan is pressed and the window snapshotted. Then, in later sessions
(each starting at the size the one before left), Prescan is pressed and the window's corner
dragged with the mouse larger, then smaller; and the preview turned four times, then once. After
each, the preview shows the whole scan area as it did before: its picture, averaged over a grid
of cells, matches the first one's (turned once, turned as the first one), and the ring between
the frame's line and the preview holds the window's face, not the picture of an earlier size.
"""
import os
import re
import subprocess
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools'))
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402

GRID = (8, 12)  # cells down and across
# The frame's marching lines run along the preview's edges: the cells are taken inside them.
EDGE = 4
TOLERANCE = 12  # levels per channel, for the resampling at another size
# The frame round the preview: its line takes the outer 2 of its 4 pixels, the ring the inner 2.
FRAME, LINE = 4, 2


def snapshot_pixels(path):
    """The snapshot's pixels as a height x width x 3 array."""
    ppm = subprocess.run(['convert', path, '-depth', '8', 'ppm:-'], capture_output=True, check=True).stdout
    magic, width, height, maximum, rest = ppm.split(maxsplit=4)
    return numpy.frombuffer(rest[:int(width) * int(height) * 3], dtype=numpy.uint8).reshape(int(height),
                                                                                          int(width), 3)


def preview_cells(pixels, left, top, width, height, grid=GRID):
    """The preview's picture averaged over the grid's cells."""
    area = pixels[top + EDGE:top + height - EDGE, left + EDGE:left + width - EDGE].astype(float)
    rows = numpy.array_split(area, grid[0], axis=0)
    return numpy.array([[cell.mean(axis=(0, 1)) for cell in numpy.array_split(row, grid[1], axis=1)]
                        for row in rows])


def ring_problem(pixels, left, top, width, height):
    """Where the ring between the frame's line and the preview differs from the face beside the frame; None."""
    face = pixels[top + height // 2, left - FRAME - 1]
    inner = FRAME - LINE
    ring = numpy.ones((height + 2 * inner, width + 2 * inner), dtype=bool)
    ring[inner:-inner, inner:-inner] = False
    area = pixels[top - inner:top + height + inner, left - inner:left + width + inner]
    wrong = numpy.argwhere(ring & (numpy.abs(area.astype(int) - face).max(axis=2) > 2))
    if not len(wrong):
        return None
    y, x = wrong[0]
    return (f'{len(wrong)} pixels of the ring round the preview are not the face {face}, first at '
            f'{x - inner},{y - inner} from the preview\'s corner: {area[y, x]}')


def session(runner, folder, extra, name):
    """The host's lines, the preview's (left, top, width, height) in the snapshot and its pixels; or a problem."""
    ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--cancel', '--prescan', '--snapshot', name]
                    + extra)
    placed = next((re.match(r'source window: preview (\d+)x(\d+) at (\d+),(\d+)', l) for l in lines
                   if l.startswith('source window: preview')), None)
    if not ok or not placed or not os.path.exists(os.path.join(folder, name)):
        return f'{name}: the host failed or reported no window'
    width, height, left, top = map(int, placed.groups())
    # The preview keeps its place in the window; its size is the last one reported.
    for line in lines:
        size = re.search(r'(?:resized to|after turn) .*preview (\d+)x(\d+)$', line)
        if size:
            width, height = map(int, size.groups())
    return lines, (left, top, width, height), snapshot_pixels(os.path.join(folder, name))


def check(name, place, pixels, expected, turned=False):
    """The problems of a snapshot against the cells of the first one (turned clockwise once when turned)."""
    problems = []
    ring = ring_problem(pixels, *place)
    if ring:
        problems.append(f'{name}: {ring}')
    cells = preview_cells(pixels, *place, grid=GRID[::-1] if turned else GRID)
    if turned:
        expected = numpy.rot90(expected, -1)
    worst = numpy.abs(cells - expected).max(axis=2)
    bad = numpy.argwhere(worst > TOLERANCE)
    if len(bad):
        row, column = bad[0]
        problems.append(f'{name}: preview {place[2]}x{place[3]}: {len(bad)} of {worst.size} cells differ from the '
                        f'opened window\'s, first at cell {row},{column}: {cells[row, column].round()} against '
                        f'{expected[row, column].round()}')
    return problems


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_preview_resize_')
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    first = None if problems else session(runner, folder, [], 'opened.bmp')
    if isinstance(first, str):
        problems.append(first)
    elif first:
        _, place, pixels = first
        expected = preview_cells(pixels, *place)
        if expected.std() < 10:
            problems.append(f'opened.bmp: the preview after Prescan shows no picture ({expected.mean():.0f} '
                            'on average, everywhere alike)')
        ring = ring_problem(pixels, *place)
        if ring:
            problems.append(f'opened.bmp: {ring}')
        size = place[2:]
        for extra, name, turned in ((['--resize', '1250', '750'], 'larger.bmp', False),
                                    (['--resize', '700', '450'], 'smaller.bmp', False),
                                    (['--turn', '4'], 'turned_four_times.bmp', False),
                                    (['--turn', '1'], 'turned_once.bmp', True)):
            after = session(runner, folder, extra, name)
            if isinstance(after, str):
                problems.append(after)
                continue
            lines, place, pixels = after
            if extra[0] == '--resize':
                if not any(l.startswith('source window: resized') for l in lines):
                    problems.append(f'{name}: no resize reported')
                    continue
                if place[2:] == size:
                    problems.append(f'{name}: the drag left the preview at its size {size}')
                size = place[2:]
            problems += check(name, place, pixels, expected, turned)
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
