#!/usr/bin/env python3
"""The floating palette under Wine, clicked with the mouse, over a seeded folder.

usage: palette_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

1. Prescan (with Alt held) fills the preview and writes the preview file; Scan on the palette transfers.
2. Enabled again (the stored preview shown): zoom (1060) shows its button pressed and prescans the
   zoom box into a zoom file; 1060 again leaves the zoom from the stored preview, so the preview file
   is not written again; Scan on the palette then transfers the frame.
3. Another program (send_image.exe, a process of its own) sends the palette a "CSx" block for a second
   image while the host leaves the window to the person (--interactive): the answer is 1 and the source's
   caption names the image; Scan, pressed by a third program, then transfers. The second image has stored
   settings of its own, a frame over its top rows: a block whose re-open flag is 0 keeps them, so the frame
   is transferred; flag 1 discards them, so the whole image is.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from running_program import Program  # noqa: E402
from seeded_session import DPI, HEIGHT, WIDTH, finish, prepare, run, session_arguments, windows_path  # noqa: E402

# The rows of the second image's stored frame, fewer than the image's own.
STORED_ROWS = HEIGHT - 12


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

        # The re-open flag, and the rows transferred: the stored frame's, or the whole image's once discarded.
        for reopen, rows in ((0, STORED_ROWS), (1, HEIGHT)):
            os.remove(log)
            problems += second_program_opens_an_image(runner, folder, bin_folder, reopen, rows)
    finish(problems, folder, kept)


def store_second_image_frame(runner, folder, second):
    """Gives the second image stored settings of its own: a frame over its top STORED_ROWS rows, seeded in a
    folder aside and its device's settings file moved into the source's."""
    aside = os.path.join(folder, 'aside')
    shutil.rmtree(aside, ignore_errors=True)
    os.makedirs(os.path.join(aside, 'Prefs'), exist_ok=True)
    ok, _ = run(runner, folder, ['seedprefs.exe', windows_path(aside) + '\\', windows_path(second), str(WIDTH),
                                 str(STORED_ROWS), str(DPI), 'rgb'])
    stored = os.path.join(aside, 'Prefs', 'QB (ZIR second.tif).prf')
    if not ok or not os.path.exists(stored):
        return False
    os.replace(stored, os.path.join(folder, 'Quillbrook', 'Prefs', os.path.basename(stored)))
    return True


def second_program_opens_an_image(runner, folder, bin_folder, reopen, rows):
    """The problems of a session to which another process sends an image with the re-open flag; Scan then
    transfers that many rows."""
    step = f'CSx flag {reopen}'
    second = os.path.join(folder, 'second.tif')
    shutil.copy(os.path.join(folder, 'sample.tif'), second)
    for program in ('send_image.exe', 'press_button.exe'):
        shutil.copy(os.path.join(bin_folder, program), folder)
    if not store_second_image_frame(runner, folder, second):
        return [f'{step}: the second image\'s settings were not seeded']
    host = Program(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--interactive'])
    if not host.wait_for('interactive: the window is yours'):
        return [f'{step}: the source\'s window was not handed over']
    problems = []
    ok, lines = run(runner, folder, ['send_image.exe', windows_path(second), str(reopen)])
    answer = [line for line in lines if line.startswith('CSx answer')]
    if not answer or not answer[0].startswith('CSx answer 1,') or 'second.tif' not in answer[0]:
        problems.append(f'{step}: {answer or lines}')
    run(runner, folder, ['press_button.exe', 'QBDialog', '1017'])
    host.wait_for('images transferred', 300)
    if host.end(runner, folder, 'twainhost.exe') != 0:
        problems.append(f'{step}: the host failed')
    expect(host.lines, ['interactive: Scan pressed', 'images transferred: 1'], step, problems)
    sizes = [line.split(',')[0] for line in host.lines if line.startswith('bitmap: ')]
    if sizes != [f'bitmap: {WIDTH}x{rows}']:
        problems.append(f'{step}: transferred {sizes}, not the {rows} rows of {WIDTH}')
    return problems


if __name__ == '__main__':
    main()
