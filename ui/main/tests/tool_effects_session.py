#!/usr/bin/env python3
"""What a tool changes is what the preview shows and what the scan delivers.

usage: tool_effects_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

Over a 48-bit RGB TIFF of smooth gradients (fresh settings: the source asks for the image), the host plays
the user with the mouse and the keyboard: each case of the table below does its steps, then the host takes
a snapshot of the window and scans by native transfer. In every case the preview control's pixels (where a
case made the frame smaller, the part the frame covers) equal the received image brought to that size:
their means agree within 2 levels per channel, and so
does each preview pixel with its image pixels on average (the nearest pixel against a mean may differ by a
few levels where a tool steepened the gradients); and the preview's means move
as the case expects against the run without a tool (at least 10 levels in some channel when the tool
changes the image, at most 1 level in each when the change is undone).
"""
import os
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools'))
sys.path.insert(0, HERE)
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402
from main_window_session import read_bmp  # noqa: E402
from preview_matches_scan_session import MARGIN, resample, write_image  # noqa: E402

WIDTH, HEIGHT = 240, 160
EXPERT, AUTO, PIPETTE, ZOOM = 1058, 1065, 1066, 1060
IT8 = 1213  # the tool strip's button of the IT8 dialog
EXPOSURE = 1268  # the negative tool's exposure field, in stops
CHANGED, SAME = 'changed', 'same'
TOLERANCE = 2
PLAIN = 'without a tool'
NEGATIVE = 'Negativ'


def negative_names(case, lines, plain):
    """The problems of a negative's file names: its preview is stored under "QBprevN (device)"."""
    names = [name for _, _, files in os.walk(case) for name in files]
    if not any(name.startswith('QBprevN (') for name in names):
        return [f'no preview file "QBprevN (...)" among {sorted(n for n in names if n.startswith("QB"))}']
    return []


PICK = (80, 25)  # where the pipette picks, in percent of the preview: much red, little green

# The frame made smaller with the mouse (its bottom-right corner dragged to the preview's middle), then
# the preview zoomed onto it with the palette's button: the zoomed preview differs from the whole one.
QUARTER = (50, 50)
ZOOMED_QUARTER = ['--preview-drag', '100', '100', str(QUARTER[0]), str(QUARTER[1]), '--palette-press', str(ZOOM)]


def ended_it8_dialog(button):
    """The IT8 dialog opened from the tool strip over the zoomed quarter and ended with its button."""
    return ZOOMED_QUARTER + ['--in-dialog', 'IT8 Kalibrierung', '0', '', str(button), '--window-press', str(IT8)]


def preview_area(folder, lines):
    """The preview control's pixels as the window's snapshot shows them, or None."""
    found = [line for line in lines if line.startswith('source window: preview')]
    if not found:
        return None
    size, at = found[0].split()[3], found[0].split()[5].rstrip(',')
    pw, ph = map(int, size.split('x'))
    px, py = map(int, at.split(','))
    _, _, shot = read_bmp(os.path.join(folder, 'window.bmp'))
    return numpy.array(shot, dtype=float)[py:py + ph, px:px + pw]


def picked_colour(folder, lines):
    """The preview's mean colour beside the pipette's point (clear of the point's marker; the gradients are
    gentle enough that it is the picked colour within a level)."""
    area = preview_area(folder, lines)
    y, x = area.shape[0] * PICK[1] // 100, area.shape[1] * PICK[0] // 100 - 20
    return area[y - 3:y + 4, x - 3:x + 4].mean(axis=(0, 1))


def neutral_at_pick(folder, lines, plain):
    """The neutral pipette makes the picked colour grey: its channels come at least 10 levels closer."""
    before, after = picked_colour(*plain), picked_colour(folder, lines)
    spread_before, spread_after = numpy.ptp(before), numpy.ptp(after)
    print(f'picked colour {before.round(1).tolist()} became {after.round(1).tolist()}')
    if spread_before - spread_after < 10:
        return [f'the picked colour\'s channels spread {spread_before:.1f} levels, then {spread_after:.1f}']
    return []


# name, the sessions before the measured one (each ends with a scan that keeps the settings), the measured
# session's steps, what its preview's means do against the case named last, and a check of the case's folder.
CASES = [
    ('Bild-Automatik', [], ['--palette-press', str(AUTO)], CHANGED, PLAIN, None),
    ('Bild-Automatik, then Ctrl+Z', [], ['--palette-press', str(AUTO), '--keys', 'ctrl+z'], SAME, PLAIN, None),
    ('Alt+Prescan over a frame corrected by Bild-Automatik', [['--palette-press', str(AUTO)]], ['--prescan'],
     CHANGED, PLAIN, None),
    # Alt held on the button resets the end points of the frame's tones that the earlier correction set.
    ('Alt+Bild-Automatik over a frame corrected by Bild-Automatik', [['--palette-press', str(AUTO)]],
     ['--palette-press', str(-AUTO)], CHANGED, 'Bild-Automatik', None),
    ('Experten Dialog, "Gr:" 050 % typed as 170',
     [], ['--in-dialog', 'Experten Dialog', '1038', '170', '1075', '--palette-press', str(EXPERT)], CHANGED, PLAIN,
     None),
    (NEGATIVE, [], ['--negative', ''], CHANGED, PLAIN, negative_names),
    ('Negativ, exposure 0.0 typed as 3.0', [], ['--in-dialog', NEGATIVE, str(EXPOSURE), '3.0', '0', '--negative', ''],
     CHANGED, NEGATIVE, None),
    ('Pipette, neutral point on a red colour', [],
     ['--palette-press', str(PIPETTE), '--preview-click', str(PICK[0]), str(PICK[1])], None, PLAIN,
     neutral_at_pick),
    ('IT8 dialog over a zoomed quarter, OK', [], ended_it8_dialog(1), SAME, PLAIN, None),
    ('IT8 dialog over a zoomed quarter, Abbruch', [], ended_it8_dialog(2), SAME, PLAIN, None),
]


def scanned_part(steps):
    """Where the scanned frame lies in the preview, in percent: the whole preview, or the part left to
    the frame by a drag of its bottom-right corner."""
    if '--preview-drag' not in steps:
        return (100, 100)
    at = steps.index('--preview-drag')
    return int(steps[at + 3]), int(steps[at + 4])


def agreement(folder, lines, part):
    """The problems of the preview's part that the frame covers against the received image: means, and
    pixels on average."""
    area = preview_area(folder, lines)
    if area is None:
        return ['the host did not report the preview control']
    area = area[:area.shape[0] * part[1] // 100, :area.shape[1] * part[0] // 100]
    _, _, scan = read_bmp(os.path.join(folder, 'received.bmp'))
    resized = resample(resample(numpy.array(scan, dtype=float), area.shape[0], 0), area.shape[1], 1)
    shown, scanned = area[MARGIN:-MARGIN, MARGIN:-MARGIN], resized[MARGIN:-MARGIN, MARGIN:-MARGIN]
    apart = numpy.abs(shown.mean(axis=(0, 1)) - scanned.mean(axis=(0, 1)))
    pixels = numpy.abs(shown - scanned).mean(axis=(0, 1))
    if (apart > TOLERANCE).any() or (pixels > TOLERANCE).any():
        return [f'the preview (means {shown.mean(axis=(0, 1)).round(1).tolist()}) is not the scan (means '
                f'{scanned.mean(axis=(0, 1)).round(1).tolist()}): pixels apart by {pixels.round(1).tolist()} on average']
    return []


def preview_means(folder, lines):
    """The means of the preview control's pixels away from its edge, or None."""
    area = preview_area(folder, lines)
    return None if area is None else area[MARGIN:-MARGIN, MARGIN:-MARGIN].mean(axis=(0, 1))


def scan_means(folder):
    _, _, scan = read_bmp(os.path.join(folder, 'received.bmp'))
    return numpy.array(scan, dtype=float).mean(axis=(0, 1))


def session(runner, case, steps):
    """One run of the host over the case's folder; (problems, report lines)."""
    ok, lines = run(runner, case, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native'] + steps +
                    ['--snapshot', 'window.bmp', '--out', 'received.bmp'])
    problems = [] if ok else ['the host failed']
    problems += [line for line in lines if line.startswith('notice:') or line.startswith('FAIL')]
    return problems, lines


def case_name(name):
    return ''.join(c if c.isalnum() else '_' for c in name)


def run_case(runner, bin_folder, folder, name, earlier, steps):
    """(problems, preview means, scan means, report lines) of one case in a fresh settings folder."""
    case = os.path.join(folder, case_name(name))
    os.makedirs(case, exist_ok=True)
    if not prepare(case, bin_folder, runner, channels=3, image_bits=16, seed=False):
        return ['preparing failed'], None, None, []
    write_image(case, 3, 16, WIDTH, HEIGHT)
    choose = ['--choose', os.path.join(case, 'sample.tif')]
    for before in earlier:
        problems, _ = session(runner, case, choose + before)
        if problems:
            return [f'an earlier session: {p}' for p in problems], None, None, []
        choose = []
    problems, lines = session(runner, case, choose + steps)
    if problems:
        return problems, None, None, lines
    problems = agreement(case, lines, scanned_part(steps))
    return problems, preview_means(case, lines), scan_means(case), lines


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_tool_effects_')
    problems = []
    found, plain, plain_scan, plain_lines = run_case(runner, bin_folder, folder, PLAIN, [], [])
    problems += [f'{PLAIN}: {p}' for p in found]
    means = {PLAIN: plain}
    if plain is not None:
        print(f'{PLAIN}: preview means {plain.round(1).tolist()}, scan {plain_scan.round(1).tolist()}')
    for name, earlier, steps, expected, against, check in CASES if plain is not None else []:
        found, shown, scanned, lines = run_case(runner, bin_folder, folder, name, earlier, steps)
        means[name] = shown
        reference = means.get(against)
        if shown is not None and reference is not None:
            moved = numpy.abs(shown - reference).max()
            print(f'{name}: preview means {shown.round(1).tolist()}, scan {scanned.round(1).tolist()}, '
                  f'moved by up to {moved:.1f} levels against {against}')
            if expected == CHANGED and moved < 10:
                found.append(f'the preview moved by {moved:.1f} levels only')
            if expected == SAME and moved > 1:
                found.append(f'the preview moved by {moved:.1f} levels, not back to where it was')
        if check and shown is not None:
            found += check(os.path.join(folder, case_name(name)), lines, (os.path.join(folder, case_name(PLAIN)), plain_lines))
        problems += [f'{name}: {p}' for p in found]
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
