#!/usr/bin/env python3
"""The floating palette under Wine, clicked with the mouse, over a seeded folder.

usage: palette_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

1. Prescan (with Alt held) fills the preview and writes the preview file; Scan on the palette transfers.
2. Enabled again (the stored preview shown): zoom (1060) shows its button pressed and prescans the
   zoom box into a zoom file; 1060 again leaves the zoom from the stored preview, so the preview file
   is not written again; Scan on the palette then transfers the frame.
3. Another program (send_image.exe, a process of its own) sends the palette a "CSx" block for a second
   image while the host leaves the window to the person (--interactive): the answer is 1 and the source's
   caption names the image; Scan, pressed by a third program, then transfers.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from running_program import Program  # noqa: E402
from seeded_session import finish, prepare, run, session_arguments, windows_path  # noqa: E402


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
        problems += second_program_opens_an_image(runner, folder, bin_folder)
    finish(problems, folder, kept)


def second_program_opens_an_image(runner, folder, bin_folder):
    """The problems of a session to which another process sends an image."""
    second = os.path.join(folder, 'second.tif')
    shutil.copy(os.path.join(folder, 'sample.tif'), second)
    for program in ('send_image.exe', 'press_button.exe'):
        shutil.copy(os.path.join(bin_folder, program), folder)
    host = Program(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--interactive'])
    if not host.wait_for('interactive: the window is yours'):
        return ['CSx: the source\'s window was not handed over']
    problems = []
    ok, lines = run(runner, folder, ['send_image.exe', windows_path(second)])
    answer = [line for line in lines if line.startswith('CSx answer')]
    if not answer or not answer[0].startswith('CSx answer 1,') or 'second.tif' not in answer[0]:
        problems.append(f'CSx: {answer or lines}')
    run(runner, folder, ['press_button.exe', 'QBDialog', '1017'])
    host.wait_for('images transferred', 300)
    if host.end(runner, folder, 'twainhost.exe') != 0:
        problems.append('CSx: the host failed')
    expect(host.lines, ['interactive: Scan pressed', 'images transferred: 1'], 'CSx', problems)
    return problems


if __name__ == '__main__':
    main()
