#!/usr/bin/env python3
"""Abbruch in the guided sequence's output step, worked with a person's mouse under Wine.

usage: guided_cancel_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The test host shows the source over a seeded image and leaves the window to the person (--interactive).
With the pointer on the X display (XTest): a click on step 9 of the guided palette "Ablauf" makes it
the current step, a click on Start runs the sequence from there, and the sequence's output size dialog
"Ausgabe" shows; its Abbruch is clicked. A cancel ends the sequence: no MSG_XFERREADY reaches the source
manager in the time the sequence would take to its scan step, the host reports no Scan, and once the
host's window is closed nothing was transferred. Needs the X display's XTest (skipped without).
"""
import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools'))
from running_program import Program  # noqa: E402
from seeded_session import finish, prepare, session_arguments, wait_factor, wait_until  # noqa: E402
from x_input import XInput, display_of, places  # noqa: E402

SKIPPED = 77
STEP_NINE = 'QBFloatingDialog/Ablauf:1318@0.5,0.5'
START = 'QBFloatingDialog/Ablauf:1320@0.5,0.5'
ABBRUCH = '#32770/Ausgabe:2@0.5,0.5'
XFER_READY = 'MSG=0x0101'
# Longer than the sequence's pause before its next step (3 s), on a slow machine.
AFTER_CANCEL_S = 10


def wait_for_place(runner, folder, point, seconds):
    """The point's place once its window shows, or None."""
    return wait_until(lambda: places(runner, folder, [point]).get(point), seconds, 0.5)


def transfer_announced(folder):
    log = os.path.join(folder, 'fakedsm.log')
    return os.path.exists(log) and XFER_READY in open(log).read()


def cancel_output_step(runner, folder, mouse):
    """The problems of a session whose guided output step the person cancels."""
    host = Program(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--interactive'])
    if not host.wait_for('interactive: the window is yours'):
        return ['the source\'s window was not handed over']
    problems = []
    found = places(runner, folder, [STEP_NINE, START])
    if len(found) != 2:
        problems.append(f'the guided palette\'s step 9 and Start not found ({found})')
    else:
        print(f'click on step 9 at {found[STEP_NINE]}, then on Start at {found[START]}')
        mouse.click(*found[STEP_NINE])
        mouse.click(*found[START])
        abbruch = wait_for_place(runner, folder, ABBRUCH, 30)
        if not abbruch:
            problems.append('the sequence showed no output size dialog "Ausgabe"')
        elif transfer_announced(folder):
            problems.append('an image was announced before the output step was cancelled')
        else:
            print(f'"Ausgabe" shown: click on its Abbruch at {abbruch}')
            mouse.click(*abbruch)
            if not wait_until(lambda: ABBRUCH not in places(runner, folder, [ABBRUCH]), 30, 0.5):
                problems.append('"Ausgabe" still open after its Abbruch was clicked')
            if host.wait_for('interactive: Scan pressed', AFTER_CANCEL_S):
                problems.append('the host was handed an image after Abbruch')
            # Nothing may come: the whole pause, stretched as every wait.
            time.sleep(AFTER_CANCEL_S * wait_factor())
            if transfer_announced(folder):
                problems.append('MSG_XFERREADY reached the source manager after Abbruch')
    if host.end(runner, folder, 'twainhost.exe') != 0:
        problems.append('the host failed')
    if 'images transferred: 0' not in host.lines:
        problems.append('the session did not end with nothing transferred')
    return problems


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_guided_cancel_')
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    mouse = XInput(display_of(runner, folder))
    if not mouse.usable:
        print('skipped: the X display cannot be reached for the pointer')
        sys.exit(SKIPPED)
    if not problems:
        shutil.copy(os.path.join(bin_folder, 'mouse_drag.exe'), folder)
        problems += cancel_output_step(runner, folder, mouse)
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
