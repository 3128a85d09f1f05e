#!/usr/bin/env python3
"""Frames chosen and widened on the preview with a person's mouse and keys under Wine.

usage: preview_mouse_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The test host shows the source over a seeded image and leaves the window to the person (--interactive);
the pointer and keys are those of the X display (XTest).
1. Two frames, the second lying inside the current one: a click inside the second chooses it. When the
   host's window is closed the source stores it as the current frame (first in the stored list).
2. One frame over the whole image with a tone gamma, made a quarter by its corner handle, then Ctrl+A:
   the preview shows the whole image corrected as it did at the start, with no seam where the quarter's
   edge was (its pixels equal the start's but for the frame's outline), and the stored frame is the
   whole image again.
Needs the X display's XTest and ImageMagick (skipped without).
"""
import glob
import os
import shutil
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, '..', '..', 'tools')
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(HERE, '..', '..', 'foundation', 'tests'))
from record_store_reader import read_store  # noqa: E402
from running_program import Program  # noqa: E402
from seeded_session import DPI, HEIGHT, WIDTH, finish, prepare, session_arguments  # noqa: E402
from x_input import CONTROL_L, LETTER_A, XInput, changed_share, display_of, places  # noqa: E402

SKIPPED = 77
PREVIEW = 'QBDialog:1047'
RECT = 880  # the frame record's x, y, width and height in inches
# A tone gamma that shows: the corrected preview differs from the image's own pixels nearly everywhere.
GAMMA = 2.2
# The share of the preview's pixels that may differ from the start's after Ctrl+A: the frame's outline and
# handles; a seam leaves the three quarters outside the quarter frame uncorrected.
MOST_CHANGED = 0.05


def stored_rects(folder):
    """The stored frames' rectangles (inches), current first."""
    stores = glob.glob(os.path.join(folder, 'Quillbrook', 'Prefs', 'QB (*).prf'))
    if len(stores) != 1:
        return []
    records, _ = read_store(stores[0])
    frames = sorted((r for r in records if r['name'] == b'Frame'), key=lambda r: r['id'])
    return [struct.unpack_from('<4d', r['data'], RECT) for r in frames]


def near(a, b, tolerance=0.5 / DPI):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def session(runner, folder, act):
    """Runs the host in interactive mode, act(places) playing the person; the problems."""
    host = Program(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--interactive'])
    if not host.wait_for('interactive: the window is yours'):
        return ['the source\'s window was not handed over']
    corners = [PREVIEW + '@0,0', PREVIEW + '@1,1']
    found = places(runner, folder, corners)
    problems = act(*[found[c] for c in corners]) if len(found) == 2 else ['the preview was not found']
    if host.end(runner, folder, 'twainhost.exe') != 0:
        problems.append('the host failed')
    return problems


def choose_inner_frame(runner, bin_folder, folder, mouse):
    """Case 1: the problems."""
    if not prepare(folder, bin_folder, runner, channels=3, frames=2):
        return ['seeding failed']
    whole, inner = (0, 0, WIDTH / DPI, HEIGHT / DPI), (0, 0, WIDTH / DPI, (HEIGHT - 4) / DPI)
    before = stored_rects(folder)
    if len(before) != 2 or not near(before[0], whole) or not near(before[1], inner):
        return [f'the seeded frames are {before}']

    def click_inner(top_left, bottom_right):
        # Inside the inner frame, away from its edges and the current frame's handles.
        mouse.click((top_left[0] + bottom_right[0]) // 2, top_left[1] + (bottom_right[1] - top_left[1]) * 2 // 5)
        return []

    problems = session(runner, folder, click_inner)
    after = stored_rects(folder)
    if len(after) != 2 or not near(after[0], inner):
        problems.append(f'after a click inside the inner frame the stored frames are {after}, not it first')
    return problems


def part_of_screen(display, top_left, bottom_right, path):
    """The preview's rectangle of the screen, less a border where the frame's outline runs, as a PNG."""
    inset = 6
    geometry = '%dx%d+%d+%d' % (bottom_right[0] - top_left[0] - 2 * inset, bottom_right[1] - top_left[1] - 2 * inset,
                                top_left[0] + inset, top_left[1] + inset)
    subprocess.run([os.path.join(TOOLS, 'screenshot.sh'), path, geometry], check=True,
                   env={**os.environ, 'DISPLAY': display})


def widen_with_ctrl_a(runner, bin_folder, folder, mouse, display):
    """Case 2: the problems."""
    if not prepare(folder, bin_folder, runner, channels=3, frames=1, gamma=GAMMA):
        return ['seeding failed']
    start, widened = os.path.join(folder, 'start.png'), os.path.join(folder, 'ctrl-a.png')

    def shrink_and_widen(top_left, bottom_right):
        width, height = bottom_right[0] - top_left[0], bottom_right[1] - top_left[1]
        # The prescan of the start may still be drawing: the preview is read until it holds still.
        settled = os.path.join(folder, 'settled.png')
        part_of_screen(display, top_left, bottom_right, start)
        for _ in range(30):
            time.sleep(1)
            part_of_screen(display, top_left, bottom_right, settled)
            if changed_share(start, settled) < 0.01:
                break
            shutil.copy(settled, start)
        # The bottom-right handle of the frame over the whole preview, dragged to the middle.
        mouse.drag((top_left[0] + width * 995 // 1000, top_left[1] + height * 995 // 1000),
                   (top_left[0] + width // 2, top_left[1] + height // 2))
        problems = [] if mouse.type_key(LETTER_A, held=[CONTROL_L], pause=2) else ['Ctrl+A cannot be typed']
        part_of_screen(display, top_left, bottom_right, widened)
        share = changed_share(start, widened)
        print(f'preview after Ctrl+A: {share:.1%} of its pixels differ from the start')
        if share > MOST_CHANGED:
            problems.append(f'after Ctrl+A {share:.1%} of the preview differs from the whole image corrected')
        return problems

    problems = session(runner, folder, shrink_and_widen)
    after = stored_rects(folder)
    if len(after) != 1 or not near(after[0], (0, 0, WIDTH / DPI, HEIGHT / DPI)):
        problems.append(f'after Ctrl+A the stored frame is {after}, not the whole image')
    return problems


def main():
    if not all(shutil.which(tool) for tool in ('import', 'compare', 'identify')):
        print('skipped: ImageMagick is needed to read the screen')
        sys.exit(SKIPPED)
    runner, bin_folder, folder, kept = session_arguments('zir_preview_mouse_')
    os.makedirs(folder, exist_ok=True)
    display = display_of(runner, folder)
    mouse = XInput(display)
    if not mouse.usable:
        print('skipped: the X display cannot be reached for the pointer')
        sys.exit(SKIPPED)
    problems = []
    for name, case in (('inner frame', lambda f: choose_inner_frame(runner, bin_folder, f, mouse)),
                       ('Ctrl+A', lambda f: widen_with_ctrl_a(runner, bin_folder, f, mouse, display))):
        case_folder = os.path.join(folder, name.replace(' ', '_').replace('+', ''))
        os.makedirs(case_folder, exist_ok=True)
        shutil.copy(os.path.join(bin_folder, 'mouse_drag.exe'), case_folder)
        problems += [f'{name}: {p}' for p in case(case_folder)]
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
