#!/usr/bin/env python3
"""A modal tool dialog of the source stays above the host's window when the host's window is clicked.

usage: modal_owner_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The test host shows the source over a seeded image and leaves the window to the person (--interactive);
the pointer is that of the X display (XTest). A click on the floating palette's Gradation button opens
the modal dialog "Gradation"; then a click on a free part of the host's window "twainhost". The dialog
still lies above the host's window in the display's stacking order, and its rectangle on the screen
shows the dialog as before the click, not the host. Esc then closes it. Needs the X display's XTest,
xwininfo and ImageMagick (skipped without).
"""
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, '..', '..', '..', 'tools')
sys.path.insert(0, TOOLS)
from running_program import Program  # noqa: E402
from seeded_session import finish, prepare, session_arguments, wait_factor, wait_until  # noqa: E402
from x_input import ESCAPE, XInput, changed_share, display_of, places, shown_windows  # noqa: E402

SKIPPED = 77
GRADATION_BUTTON = 'QBFloatingDialog/Quillbrook:1063@0.5,0.5'
DIALOG = 'Gradation'
HOST = 'twainhost'
# A repaint of the dialog's own live parts may change a little of it; the host over it changes most.
MOST_CHANGED = 0.1


def wait_for_window(display, caption, seconds):
    return bool(wait_until(lambda: caption in shown_windows(display), seconds, 0.5))


def free_point(display):
    """A point of the host's window that no other window covers, or None."""
    windows = shown_windows(display)
    x, y, width, height = windows[HOST]
    others = [r for caption, r in windows.items() if caption != HOST]
    for fy in range(9, 0, -1):
        for fx in range(9, 0, -1):
            px, py = x + width * fx // 10, y + height * fy // 10
            if not any(ox <= px < ox + ow and oy <= py < oy + oh for ox, oy, ow, oh in others):
                return px, py
    return None


def dialog_picture(display, path):
    subprocess.run([os.path.join(TOOLS, 'screenshot.sh'), path, DIALOG], check=True,
                   env={**os.environ, 'DISPLAY': display})


def steady_picture(display, path, seconds):
    """Takes the dialog's picture until two in a row agree (its first painting done); False at the deadline."""
    previous = path + '.previous.png'
    dialog_picture(display, previous)

    def same_again():
        dialog_picture(display, path)
        if changed_share(previous, path) == 0:
            return True
        shutil.copy(path, previous)
        return False
    return bool(wait_until(same_again, seconds, 0.3))


def click_host_under_dialog(runner, folder, mouse, display):
    """The problems of a session whose host window is clicked while the dialog is open."""
    host = Program(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--interactive'])
    if not host.wait_for('interactive: the window is yours'):
        return ['the source\'s window was not handed over']
    problems = []
    button = places(runner, folder, [GRADATION_BUTTON]).get(GRADATION_BUTTON)
    if not button:
        problems.append('the floating palette\'s Gradation button not found')
    else:
        mouse.click(*button)
        if not wait_for_window(display, DIALOG, 30):
            problems.append(f'no dialog "{DIALOG}" after a click on its button')
        else:
            before, after = os.path.join(folder, 'before.png'), os.path.join(folder, 'after.png')
            point = free_point(display)
            if not steady_picture(display, before, 30):
                problems.append(f'"{DIALOG}" did not finish painting')
            elif not point:
                problems.append(f'no free point of the host\'s window ({shown_windows(display)})')
            else:
                # Nothing may change: the whole pause, stretched as every wait.
                mouse.click(*point, pause=1.5 * wait_factor())
                order = list(shown_windows(display))
                print('stacking, top first:', order)
                if order.index(DIALOG) > order.index(HOST):
                    problems.append(f'after a click on the host\'s window at {point} it lies above "{DIALOG}"')
                dialog_picture(display, after)
                share = changed_share(before, after)
                print(f'"{DIALOG}" on the screen after the click: {share:.1%} of its pixels changed')
                if share > MOST_CHANGED:
                    problems.append(f'"{DIALOG}" is covered after the click: {share:.1%} of its rectangle changed')
            mouse.type_key(ESCAPE, pause=0)
            if not wait_until(lambda: DIALOG not in shown_windows(display), 30, 0.5):
                problems.append(f'"{DIALOG}" not closed by Esc')
    if host.end(runner, folder, 'twainhost.exe') != 0:
        problems.append('the host failed')
    return problems


def main():
    if not all(shutil.which(tool) for tool in ('xwininfo', 'import', 'compare', 'identify')):
        print('skipped: xwininfo and ImageMagick are needed to read the screen')
        sys.exit(SKIPPED)
    runner, bin_folder, folder, kept = session_arguments('zir_modal_owner_')
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    display = display_of(runner, folder)
    mouse = XInput(display)
    if not mouse.usable:
        print('skipped: the X display cannot be reached for the pointer')
        sys.exit(SKIPPED)
    if not problems:
        shutil.copy(os.path.join(bin_folder, 'mouse_drag.exe'), folder)
        problems += click_host_under_dialog(runner, folder, mouse, display)
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
