#!/usr/bin/env python3
"""A host's pixel type set before enabling shows in the preview under Wine.

usage: host_start_preview_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

Over a seeded colour image and its colour frame, a first session prescans (the preview is stored) and takes a
snapshot; a second host sets ICAP_PIXELTYPE to grey before it enables the source and takes a snapshot too. The
frame covers the whole image, so the second preview must show it in grey, where the first showed colour.
"""
import os
import sys

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402
from main_window_session import preview_placement, read_bmp  # noqa: E402

TWPT_GRAY = 1
# The preview control's edge, left out of the comparison.
MARGIN = 4


def preview_spread(folder, snapshot, lines):
    """The largest difference between the channels of one pixel inside the preview, or None."""
    placement = preview_placement(lines)
    if not placement:
        return None
    width, height, left, top = placement
    _, _, shot = read_bmp(os.path.join(folder, snapshot))
    preview = numpy.array(shot, dtype=int)[top + MARGIN:top + height - MARGIN, left + MARGIN:left + width - MARGIN]
    return int((preview.max(axis=2) - preview.min(axis=2)).max())


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_host_start_preview_')
    problems = []
    if not prepare(folder, bin_folder, runner, channels=3):
        finish(['preparing failed'], folder, kept)
    spreads = []
    for name, extra in (('colour', ['--prescan']), ('grey', ['--pixel-type', str(TWPT_GRAY)])):
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--cancel'] + extra +
                        ['--snapshot', f'{name}.bmp'])
        found = [] if ok else ['the host failed']
        found += [line for line in lines if line.startswith('notice:') or line.startswith('FAIL')]
        spread = preview_spread(folder, f'{name}.bmp', lines) if not found else None
        if not found and spread is None:
            found.append('the host did not report the preview control')
        problems += [f'{name}: {p}' for p in found]
        spreads.append(spread)
    colour, grey = spreads
    if colour is not None and colour < 50:
        problems.append(f'the prescanned colour frame shows hardly any colour (channels apart by {colour} at most)')
    if grey is not None and grey > 2:
        problems.append(f'the frame the host made grey shows colour in the preview (channels apart by {grey})')
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
