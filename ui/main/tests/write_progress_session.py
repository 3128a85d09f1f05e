#!/usr/bin/env python3
"""The progress window while the source writes a large scan to a file, as the screen shows it, under Wine.

usage: write_progress_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The seeded folder's image is the generated 5600 x 3600 RGB TIFF of the live pane's test, with one frame
over all of it. The test host chooses the file mode, presses Scan and answers the save-as dialog with a
TIFF; the source scans and writes the 60 MB file. While its progress window (dialog 199) is shown the
screen is read again and again from the display (tools/screenshot.sh): each reading shows the window's
bar drawn (alike from its top to its bottom, not black) and its Abbruch button with its caption (dark
letters on the face), and some reading shows the bar filled from its left end, although the write pumps
no messages. Needs xwininfo and ImageMagick
(skipped without).
"""
import os
import shutil
import subprocess
import sys
import time

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, '..', '..', '..', 'tools')
sys.path.insert(0, TOOLS)
from live_pane_session import prepare_large  # noqa: E402
from running_program import Program  # noqa: E402
from seeded_session import finish, session_arguments, wait_factor  # noqa: E402
from x_input import display_of, places  # noqa: E402

SKIPPED = 77
PROGRESS = '#32770/Quillbrook ZIR'
BAR, BUTTON = PROGRESS + ':1116', PROGRESS + ':1119'
MOST_READINGS = 12


def rect_of(found, control):
    (left, top), (right, bottom) = found[control + '@0,0'], found[control + '@1,1']
    return left, top, right, bottom


def screen_pixels(display, path):
    """The whole screen as an array of rows of R, G, B."""
    subprocess.run([os.path.join(TOOLS, 'screenshot.sh'), path], check=True, env={**os.environ, 'DISPLAY': display})
    ppm = subprocess.run(['convert', path, '-depth', '8', 'ppm:-'], capture_output=True, check=True).stdout
    _, size, _, data = ppm.split(b'\n', 3)
    width, height = map(int, size.split())
    return numpy.frombuffer(data, dtype=numpy.uint8).reshape(height, width, 3)


def reading_problems(rows, bar, button):
    """What one reading of the screen shows wrong of the bar and the button; whether the bar shows a fill."""
    problems = []
    left, top, right, bottom = bar
    inside = rows[top + 2:bottom - 2, left + 2:right - 2].astype(int)
    # A drawn bar is alike from its top to its bottom, a fill from its left end and the ground after it.
    alike = float((inside == inside[len(inside) // 2]).all(axis=2).mean())
    black = float((inside.max(axis=2) < 16).mean())
    if alike < 0.95 or black > 0.05:
        problems.append(f'the bar is not drawn ({alike:.0%} of it alike down its columns, {black:.0%} black)')
    middle = inside[len(inside) // 2]
    filled = bool((middle[0] != middle[-1]).any())
    left, top, right, bottom = button
    dark = int((rows[top + 2:bottom - 2, left + 2:right - 2].max(axis=2) < 96).sum())
    if dark < 10:
        problems.append(f'Abbruch shows no caption ({dark} dark pixels)')
    return problems, filled


def watch_write(runner, folder, display):
    """Runs the file session and reads the progress window while it shows; the problems, or None when the
    write ended before the window could be read."""
    host = Program(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--files', os.path.join(folder, 'written.tif')])
    corners = [c + corner for c in (BAR, BUTTON) for corner in ('@0,0', '@1,1')]
    readings, fills, problems = 0, 0, []
    while host.process.poll() is None and readings < MOST_READINGS:
        found = places(runner, folder, corners)
        if len(found) != len(corners):
            time.sleep(0.2)
            continue
        rows = screen_pixels(display, os.path.join(folder, f'screen-{readings}.png'))
        # The window may have closed while the screen was read.
        if len(places(runner, folder, corners[:1])) != 1:
            break
        readings += 1
        wrong, filled = reading_problems(rows, rect_of(found, BAR), rect_of(found, BUTTON))
        problems += [f'reading {readings}: {p}' for p in wrong]
        fills += filled
    host.wait_for('\0', 600)
    status = host.process.wait(timeout=600 * wait_factor())
    print(f'progress window read {readings} times, its bar filled in {fills}')
    if readings == 0 and not problems and status == 0:
        # Finding the window takes a Wine program start per look: a fast machine ends the write before the
        # first reading, and then nothing was checked.
        return None
    if fills == 0:
        problems.append('the bar never showed a fill')
    if status != 0 or 'all answers as expected' not in host.lines:
        problems.append(f'the file session failed ({status})')
    if not os.path.exists(os.path.join(folder, 'written.tif')):
        problems.append('no file written')
    return problems


def main():
    if not all(shutil.which(tool) for tool in ('xwininfo', 'import', 'convert')):
        print('skipped: xwininfo and ImageMagick are needed to read the screen')
        sys.exit(SKIPPED)
    runner, bin_folder, folder, kept = session_arguments('zir_write_progress_')
    problems = prepare_large(folder, bin_folder, runner)
    if not problems:
        shutil.copy(os.path.join(bin_folder, 'mouse_drag.exe'), folder)
        watched = watch_write(runner, folder, display_of(runner, folder))
        if watched is None:
            if not kept:
                shutil.rmtree(folder, ignore_errors=True)
            print('skipped: the write ended before the progress window could be read')
            sys.exit(SKIPPED)
        problems += watched
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
