#!/usr/bin/env python3
"""A frame lying inside the current one, chosen by a person's click on the preview under Wine.

usage: frame_hit_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The test host shows the source over a seeded image with two frames, the second lying inside the current
one, and leaves the window to the person (--interactive). A click of the X display's pointer (XTest)
inside the second frame chooses it: when the host's window is closed the source stores it as the current
frame (first in the stored list). Needs the X display's XTest (skipped without).
"""
import glob
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, '..', '..', '..', 'tools')
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'foundation', 'tests'))
from record_store_reader import read_store  # noqa: E402
from running_program import Program  # noqa: E402
from seeded_session import DPI, HEIGHT, WIDTH, finish, prepare, session_arguments  # noqa: E402
from x_input import XInput, display_of, places  # noqa: E402

SKIPPED = 77
PREVIEW = 'QBDialog:1047'
RECT = 880  # the frame record's x, y, width and height in inches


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
    """The problems of a session whose click chooses the inner frame."""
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


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_frame_hit_')
    os.makedirs(folder, exist_ok=True)
    mouse = XInput(display_of(runner, folder))
    if not mouse.usable:
        print('skipped: the X display cannot be reached for the pointer')
        sys.exit(SKIPPED)
    shutil.copy(os.path.join(bin_folder, 'mouse_drag.exe'), folder)
    problems = choose_inner_frame(runner, bin_folder, folder, mouse)
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
