#!/usr/bin/env python3
"""The floating palette under Wine, clicked with the mouse, over a seeded folder.

usage: palette_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

1. Prescan (with Alt held) fills the preview and writes the preview file; Scan on the palette transfers.
2. Enabled again (the stored preview shown): zoom (1060) shows its button pressed and prescans the
   zoom box into a zoom file; 1060 again leaves the zoom from the stored preview, so the preview file
   is not written again; Scan on the palette then transfers the frame.
3. Another program's "CSx" block opens a second image: the answer is 1 and the caption names it.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402


def previews(folder, prefix):
    path = os.path.join(folder, 'Quillbrook', 'Previews')
    if not os.path.isdir(path):
        return {}
    return {n: os.stat(os.path.join(path, n)).st_mtime_ns for n in os.listdir(path) if n.startswith(prefix)}


def expect(lines, wanted, step, problems):
    problems += [f'{step}: missing line: {w}' for w in wanted if w not in lines]
    problems += [f'{step}: {line}' for line in lines if line.startswith('notice:') or line.startswith('FAIL')]


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_palette_')
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    log = os.environ['ZIR_FAKEDSM_LOG']
    if not problems:
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native',
                                         '--prescan', '--palette-scan'])
        expect(lines, ['images transferred: 1', 'all answers as expected'], 'prescan', problems)
        stored = previews(folder, 'QBprev')
        if not stored:
            problems.append('prescan: no preview file')

        os.remove(log)
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native',
                                         '--palette-press', '1060', '--palette-press', '1060', '--palette-scan'])
        pressed = [line.split(',')[0] for line in lines if line.startswith('palette 1060 pressed')]
        if pressed != ['palette 1060 pressed: down', 'palette 1060 pressed: up']:
            problems.append(f'zoom: the button showed {pressed}')
        expect(lines, ['MSG_XFERREADY seen at the source manager', 'images transferred: 1',
                       'all answers as expected'], 'zoom', problems)
        if not previews(folder, 'QBzoom'):
            problems.append('zoom: no zoom file')
        if stored and previews(folder, 'QBprev') != stored:
            problems.append('zoom: leaving the zoom wrote the preview file again (a new prescan)')

        os.remove(log)
        second = os.path.join(folder, 'second.tif')
        shutil.copy(os.path.join(folder, 'sample.tif'), second)
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native',
                                         '--send-image', second, '--palette-scan'])
        answer = [line for line in lines if line.startswith('CSx answer')]
        if not answer or not answer[0].startswith('CSx answer 1,') or 'second.tif' not in answer[0]:
            problems.append(f'CSx: {answer}')
        expect(lines, ['images transferred: 1', 'all answers as expected'], 'CSx', problems)
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
