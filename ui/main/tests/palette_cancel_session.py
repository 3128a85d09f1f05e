#!/usr/bin/env python3
"""The floating palette's Abbruch clicked with a person's mouse while a prescan runs, under Wine.

usage: palette_cancel_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The seeded folder's image is the generated 5600 x 3600 RGB TIFF of the live pane's test, so that a prescan
reads many bands. The test host shows the source and leaves the window to the person (--interactive); once
a prescan the source makes of the new image on its own has written its preview file, the person (the X display's
pointer and keys, XTest) holds Alt and clicks the palette's Prescan and then its Abbruch, both clicks sent
together: the second waits in the source's input while the prescan it started runs, as a person's click
does, and the prescan takes it within its first bands.
1. The prescan stops early: its preview file is written again, its top row shows the image and its lower
   half keeps the white fill; the source is not closed (Abbruch reads "Beenden" only when nothing runs).
2. The source stays usable: Prescan alone, again with Alt held, runs to its end and the lower half of the
   preview shows the image.
Needs the X display's XTest (skipped without).
"""
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools'))
from live_pane_session import prepare_large  # noqa: E402
from running_program import Program  # noqa: E402
from seeded_session import finish, session_arguments, wait_until  # noqa: E402
from x_input import ALT_L, SHIFT_L, XInput, display_of, places  # noqa: E402

SKIPPED = 77
PRESCAN = 'QBFloatingDialog/Quillbrook:1012@0.5,0.5'
ABBRUCH = 'QBFloatingDialog/Quillbrook:1018@0.5,0.5'
# A whole prescan of the large image, on a slow machine.
PRESCAN_S = 300
OPENING_PRESCAN_S = 10


def preview_files(folder):
    """{name: modification time} of the preview files ("QBprev...")."""
    path = os.path.join(folder, 'Quillbrook', 'Previews')
    if not os.path.isdir(path):
        return {}
    return {n: os.stat(os.path.join(path, n)).st_mtime_ns for n in os.listdir(path) if n.startswith('QBprev')}


def wait_for_new_preview(folder, before, seconds):
    """The path of a preview file written after before was taken, once it no longer grows; or None."""
    changed = wait_until(lambda: [n for n, t in preview_files(folder).items() if before.get(n) != t], seconds)
    if not changed:
        return None
    path = os.path.join(folder, 'Quillbrook', 'Previews', changed[0])
    # The file is written at the prescan's end: its write is over when two looks a moment apart find it alike.
    last = [None]

    def settled():
        now = os.stat(path)
        same = last[0] == (now.st_size, now.st_mtime_ns)
        last[0] = (now.st_size, now.st_mtime_ns)
        return same
    wait_until(settled, seconds, 0.5)
    return path


def white_shares(path):
    """(share of white pixels in the top row, in the lower half) of a preview file: u16 height, u16 width,
    then the rows of 32-bit pixels (blue, green, red, unused) top-down; None when it is not one."""
    data = open(path, 'rb').read()
    height, width = struct.unpack_from('<HH', data)
    if height < 2 or width < 1 or len(data) != 4 + 4 * width * height:
        return None

    def share(first, last):
        rows = data[4 + 4 * width * first:4 + 4 * width * last]
        pixels = [rows[i:i + 3] for i in range(0, len(rows), 4)]
        return sum(1 for p in pixels if min(p) >= 250) / len(pixels)

    return share(0, 1), share(height // 2, height)


def prescan_with_alt(mouse, points):
    """Alt held, the clicks at the points sent together; Alt is let go by let_go_of_alt."""
    mouse.move(*points[0], pause=0.3)
    mouse.key(ALT_L, True, pause=0.3)
    mouse.clicks_together(points)


def let_go_of_alt(mouse):
    # Alt pressed and released alone would open the window's menu: a person's other key comes between.
    mouse.key(SHIFT_L, True)
    mouse.key(SHIFT_L, False)
    mouse.key(ALT_L, False, pause=0.5)


def whole_prescan(folder, mouse, prescan):
    """The problems of a prescan left to run to its end."""
    before = preview_files(folder)
    prescan_with_alt(mouse, [prescan])
    whole = wait_for_new_preview(folder, before, PRESCAN_S)
    let_go_of_alt(mouse)
    shares = white_shares(whole) if whole else None
    print(f'after a whole prescan: white share of the preview\'s top row and lower half {shares}')
    if not shares or shares[1] > 0.05:
        return [f'a later prescan did not run to its end (preview {whole}, white shares {shares})']
    return []


def cancel_a_running_prescan(runner, folder, mouse):
    """The problems of a session whose prescan the person stops with the palette's Abbruch."""
    host = Program(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--interactive'])
    if not host.wait_for('interactive: the window is yours'):
        return ['the source\'s window was not handed over']
    problems = []
    # The prescan the source makes of a new image: the person waits until it has ended.
    print('prescan of the new image:', wait_for_new_preview(folder, {}, OPENING_PRESCAN_S) or 'none seen')
    found = places(runner, folder, [PRESCAN, ABBRUCH])
    if len(found) != 2:
        problems.append(f'the palette\'s Prescan and Abbruch not found ({found})')
    else:
        before = preview_files(folder)
        print(f'Alt held: click on Prescan at {found[PRESCAN]}, then on Abbruch at {found[ABBRUCH]}')
        prescan_with_alt(mouse, [found[PRESCAN], found[ABBRUCH]])
        stopped = wait_for_new_preview(folder, before, PRESCAN_S)
        let_go_of_alt(mouse)
        shares = white_shares(stopped) if stopped else None
        print(f'after Abbruch: white share of the preview\'s top row and lower half {shares}')
        if not stopped:
            problems.append('the prescan started with Prescan wrote no preview file')
        elif not shares:
            problems.append(f'{stopped} is no 8-bit preview file')
        elif shares[1] < 0.95:
            problems.append(f'Abbruch did not stop the prescan: {1 - shares[1]:.0%} of the lower half shows the image')
        elif shares[0] > 0.5:
            problems.append('the stopped prescan kept no rows: its top row is white')
        if host.wait_for('interactive: the source asked to be closed', 5):
            problems.append('Abbruch during the prescan closed the source')
        else:
            problems += whole_prescan(folder, mouse, found[PRESCAN])
    if host.end(runner, folder, 'twainhost.exe') != 0:
        problems.append('the host failed')
    return problems


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_palette_cancel_')
    mouse = XInput(display_of(runner, folder))
    if not mouse.usable:
        print('skipped: the X display cannot be reached for the pointer')
        if not kept:
            shutil.rmtree(folder, ignore_errors=True)
        sys.exit(SKIPPED)
    problems = prepare_large(folder, bin_folder, runner)
    if not problems:
        shutil.copy(os.path.join(bin_folder, 'mouse_drag.exe'), folder)
        problems += cancel_a_running_prescan(runner, folder, mouse)
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
