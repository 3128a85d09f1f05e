#!/usr/bin/env python3
"""The floating palette's pages and the densitometer under Wine, clicked with the mouse.

usage: palette_pages_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The image is one flat colour (200, 100, 50). After a prescan, each tab of the palette is clicked and
shows its page; with the pointer on the preview the densitometer reads the colour in every model its
model button steps through, its window taking the model's height; closing the window docks it as the
third tab, and "Freistellen" on that tab lets it float again after the "Rahmen" tab is chosen.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools'))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'readers', 'tests'))
import make_tiff_fixtures as tiff  # noqa: E402
from seeded_session import DPI, HEIGHT, WIDTH, finish, prepare, run, session_arguments  # noqa: E402

FLAT = (200, 100, 50)
GENERAL, FRAME, DENSITOMETER = 368, 1547, 1548


def flat_image(folder):
    img = [[list(FLAT) for _ in range(WIDTH)] for _ in range(HEIGHT)]
    tiff.compose(folder, 'sample', img, 8, '<', lambda t, tags: tiff.add_strips(t, tags, img, 8, 5),
                 expect=False, extra={296: (tiff.SHORT, [2]), 282: (tiff.RATIONAL, [(DPI, 1)]),
                                      283: (tiff.RATIONAL, [(DPI, 1)])})


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_palette_pages_')
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    if not problems:
        flat_image(folder)
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native', '--prescan',
                                         '--densitometer'])
        if not ok:
            problems.append('the host failed')
        problems += [line for line in lines if line.startswith('notice:') or line.startswith('FAIL')]

        clicked = [tuple(map(int, m.groups())) for m in
                   (re.match(r'palette tab (\d+) clicked: tab (\d+) selected, page (\d+) shown', line)
                    for line in lines) if m]
        if clicked[:3] != [(0, 0, GENERAL), (1, 1, FRAME), (1, 1, FRAME)]:
            problems.append(f'the tabs of the floating densitometer\'s palette: {clicked[:3]}')
        if (2, 2, DENSITOMETER) not in clicked:
            problems.append(f'the docked densitometer\'s tab: {clicked}')

        places = {m.group(1): m.groups()[1:] for m in
                  (re.match(r'densitometer (.+): (\w+), (\d+) tabs, tab (\d+) selected, page (\d+) shown', line)
                   for line in lines) if m}
        # The palette opens on its "Rahmen" tab, before any click.
        expected = {'on opening': ('floating', '2', '1', str(FRAME)),
                    'at first': ('floating', '2', '1', str(FRAME)),
                    'after closing its window': ('docked', '3', '1', str(FRAME)),
                    'after Freistellen': ('floating', '2', '1', str(FRAME))}
        for when, place in expected.items():
            if places.get(when) != place:
                problems.append(f'densitometer {when}: {places.get(when)}, wanted {place}')

        readouts = {}
        for line in lines:
            m = re.match(r'densitometer model (\S+): base (.*), corrected (.*), window height (\d+)', line)
            if m:
                readouts[m.group(1)] = (m.group(2).split(), m.group(3).split(), int(m.group(4)))
        if sorted(readouts) != sorted(['RGB', 'CMYK', 'Lab', 'CMY', 'HSL', 'Grau', 'LCH']):
            problems.append(f'the models stepped through: {sorted(readouts)}')
        else:
            if readouts['RGB'][0] != ['200', '100', '50', '-']:
                problems.append(f'RGB readout: {readouts["RGB"][0]}')
            grey = int((765 - sum(FLAT)) * 100 / 765 + 0.5)
            if readouts['Grau'][0] != [str(grey), '-', '-', '-']:
                problems.append(f'grey readout: {readouts["Grau"][0]}, wanted {grey}')
            lab = readouts['Lab'][0]
            # An orange: middle lightness, red and yellow.
            if not (lab[3] == '-' and 40 <= int(lab[0]) <= 70 and int(lab[1]) > 10 and int(lab[2]) > 10):
                problems.append(f'Lab readout: {lab}')
            if readouts['CMYK'][0][3] == '-':
                problems.append(f'CMYK readout without its fourth row: {readouts["CMYK"][0]}')
            heights = {model: r[2] for model, r in readouts.items()}
            pitch = (heights['CMYK'] - heights['RGB']) / 2
            if pitch <= 0 or heights['RGB'] - heights['Grau'] != 2 * pitch or \
                    any(heights[m] != heights['RGB'] for m in ('Lab', 'CMY', 'HSL', 'LCH')):
                problems.append(f'window heights by model: {heights}')
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
