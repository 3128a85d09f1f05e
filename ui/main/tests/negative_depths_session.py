#!/usr/bin/env python3
"""One colour negative at 8 and at 16 bits a sample converts to the same positive.

usage: negative_depths_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

A photograph of smooth gradients is made into a colour negative as film holds it: inverted and multiplied by
an orange mask (255, 160, 90 of full scale), then written as a 48-bit TIFF of linear samples and as a 24-bit
TIFF encoded with the original's gamma (the source reads 16-bit samples as linear light, 8-bit ones as encoded
with that gamma, as a neutral curve gives them back). For each file, in
a fresh settings folder, the host chooses "Negativ" on the palette (film exposure 0.0) and scans by native
transfer; in a second folder it first types an exposure of 2.0 stops into the negative tool. Then:
- the preview shows what the scan delivers (means and pixels on average within 2 levels per channel);
- the two depths give the same picture: preview and scan means per channel within a few levels (both are
  converted between the levels measured on the film, not between levels assumed for a film: the red of this
  film lies beyond the device's default levels and would come out darker at 8 bits);
- the exposure moves the picture at both depths, the same way and by similar amounts.
"""
import os
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools'))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'readers', 'tests'))
sys.path.insert(0, HERE)
from seeded_session import DPI, finish, prepare, session_arguments  # noqa: E402
import make_tiff_fixtures as tiff  # noqa: E402
from preview_matches_scan_session import smooth  # noqa: E402
from tool_effects_session import EXPOSURE, NEGATIVE, agreement, preview_means, scan_means, session  # noqa: E402

WIDTH, HEIGHT = 240, 160
MASK = (255, 160, 90)   # the film's orange mask, per channel of 255
GAMMA = 1.8             # the original's gamma (reflective), in which the source takes 8-bit samples to be encoded
DEPTHS = (16, 8)
SAME_PICTURE = 6        # levels the means of the two depths may lie apart
MOVES = 4               # levels the exposure moves some channel's mean at least
SIMILAR = 0.35          # how far the two depths' moves may differ, as a part of the larger move
EXPOSURES = {'0.0': ['--negative', ''], '2.0': ['--in-dialog', NEGATIVE, str(EXPOSURE), '2.0', '0', '--negative', '']}


def write_negative(folder, bits):
    """The negative of the photograph at the given bits a sample, as sample.tif."""
    top = (1 << bits) - 1
    positive = smooth(3, 16, WIDTH, HEIGHT) / 65535.0
    film = (1.0 - positive) * (numpy.array(MASK) / 255.0)
    if bits == 8:
        film = film ** (1 / GAMMA)
    img = numpy.round(film * top).astype(int).tolist()
    place = lambda t, tags: tiff.add_strips(t, tags, img, bits, 8)
    tiff.compose(folder, 'sample', img, bits, '<', place, expect=False,
                 extra={296: (tiff.SHORT, [2]), 282: (tiff.RATIONAL, [(DPI, 1)]), 283: (tiff.RATIONAL, [(DPI, 1)])})


def run_case(runner, bin_folder, folder, bits, exposure):
    """(problems, preview means, scan means) of one depth and exposure in a fresh settings folder."""
    name = f'{bits}_bits_exposure_{exposure}'
    case = os.path.join(folder, name.replace('.', '_'))
    os.makedirs(case, exist_ok=True)
    if not prepare(case, bin_folder, runner, channels=3, image_bits=bits, seed=False):
        return [f'{name}: preparing failed'], None, None
    write_negative(case, bits)
    problems, lines = session(runner, case, ['--choose', os.path.join(case, 'sample.tif')] + EXPOSURES[exposure])
    if not problems:
        problems = agreement(case, lines, (100, 100))
    if problems:
        return [f'{name}: {p}' for p in problems], None, None
    shown, scanned = preview_means(case, lines), scan_means(case)
    print(f'{name}: preview means {shown.round(1).tolist()}, scan {scanned.round(1).tolist()}')
    return [], shown, scanned


def same_picture(means):
    """The problems of the two depths' means at each exposure, preview and scan."""
    problems = []
    for exposure in EXPOSURES:
        for what in (0, 1):
            deep, shallow = means[(16, exposure)][what], means[(8, exposure)][what]
            apart = numpy.abs(deep - shallow)
            if (apart > SAME_PICTURE).any():
                problems.append(f'exposure {exposure}: the {("preview", "scan")[what]} means at 8 bits '
                                f'{shallow.round(1).tolist()} lie up to {apart.max():.1f} levels from those at 16 '
                                f'bits {deep.round(1).tolist()}')
    return problems


def same_moves(means):
    """The problems of the exposure's moves: at both depths, the same way, by similar amounts."""
    problems = []
    for what in (0, 1):
        label = ('preview', 'scan')[what]
        moves = {bits: means[(bits, '2.0')][what] - means[(bits, '0.0')][what] for bits in DEPTHS}
        print(f'exposure 0.0 to 2.0 moves the {label} means by {moves[16].round(1).tolist()} at 16 bits, '
              f'{moves[8].round(1).tolist()} at 8 bits')
        for bits in DEPTHS:
            if numpy.abs(moves[bits]).max() < MOVES:
                problems.append(f'the exposure moves the {label} at {bits} bits by {numpy.abs(moves[bits]).max():.1f} '
                                f'levels only')
        larger = numpy.maximum(numpy.abs(moves[16]), numpy.abs(moves[8]))
        if (numpy.abs(moves[16] - moves[8]) > numpy.maximum(SIMILAR * larger, 3)).any():
            problems.append(f'the exposure moves the {label} unlike at the two depths')
    return problems


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_negative_depths_')
    problems, means = [], {}
    for bits in DEPTHS:
        for exposure in EXPOSURES:
            found, shown, scanned = run_case(runner, bin_folder, folder, bits, exposure)
            problems += found
            means[(bits, exposure)] = (shown, scanned)
    if not problems:
        problems = same_picture(means) + same_moves(means)
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
