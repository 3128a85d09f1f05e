#!/usr/bin/env python3
"""The progress window while the source writes a large scan to a file, as the screen shows it, under Wine.

usage: write_progress_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The seeded folder's image is the generated 5600 x 3600 RGB TIFF of the live pane's test, with one frame
over all of it. A watcher (tools/tests/window_watch) starts first and waits for the source's progress window
(dialog 199); then the test host chooses the file mode, presses Scan and answers the save-as dialog with a
TIFF; the source scans and writes the 60 MB file. Each time the progress window's pixels change on the screen
the watcher saves them. The window must show; from its first reading painted whole on (a window just shown
is painted one part after another), each reading must show its bar drawn (alike from its top to its bottom,
not black) and its Abbruch button with its caption (dark letters on the face), and some reading the bar
filled from its left end, although the write pumps no messages.
"""
import os
import shutil
import sys

import numpy

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools'))
sys.path.insert(0, HERE)
from live_pane_session import prepare_large  # noqa: E402
from main_window_session import read_bmp  # noqa: E402
from running_program import Program  # noqa: E402
from seeded_session import finish, run, session_arguments, wait_factor  # noqa: E402

TEXT, BAR, COUNTER, BUTTON = '1114', '1116', '1118', '1119'
ENDED = 'session.ended'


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


def readings_of(lines):
    """[(picture file, {control: ((left, top, right, bottom), text)})] as the watcher reported them."""
    readings = []
    for line in lines:
        words = line.split(' ', 5)
        if line.startswith('reading ') and len(words) == 3:
            readings.append((words[2], {}))
        elif line.startswith('control ') and readings and len(words) == 6:
            readings[-1][1][words[1]] = (tuple(map(int, words[3].split(','))), words[5][1:-1])
    return readings


def reading_texts(controls):
    return f'{controls[TEXT][1]} {controls[COUNTER][1]}'.strip()


def readings_problems(folder, lines):
    """The problems of the watcher's readings of the progress window."""
    judged = []
    for picture, controls in readings_of(lines):
        _, _, rows = read_bmp(os.path.join(folder, picture))
        wrong, filled = reading_problems(numpy.array(rows), controls[BAR][0], controls[BUTTON][0])
        judged.append((wrong, filled, reading_texts(controls)))
    # A window just shown is painted one part after another: it is judged from its first reading painted whole.
    painted = next((number for number, (wrong, _, _) in enumerate(judged) if not wrong), len(judged))
    problems, fills = [], 0
    for number, (wrong, filled, texts) in enumerate(judged[painted:], painted + 1):
        problems += [f'reading {number} ("{texts}"): {p}' for p in wrong]
        fills += filled
    print(f'progress window read {len(judged)} times, {painted} of them before it was painted whole, '
          f'its bar filled in {fills}')
    if not judged:
        return ['the progress window never showed']
    if painted == len(judged):
        return [f'the progress window never showed painted whole: {"; ".join(judged[-1][0])}']
    return problems + ([] if fills else ['the bar never showed a fill'])


def watch_write(runner, folder):
    """Runs the file session with the watcher looking for the progress window; the problems."""
    watcher = Program(runner, folder, ['window_watch.exe', '#32770', 'Quillbrook ZIR', ENDED, 'reading',
                                       TEXT, BAR, COUNTER, BUTTON])
    if watcher.wait_for('watching') is None:
        return ['the watcher did not start']
    ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--files', os.path.join(folder, 'written.tif')])
    open(os.path.join(folder, ENDED), 'w').close()
    watcher.wait_for('\0', 600)
    watcher.process.wait(timeout=600 * wait_factor())
    problems = readings_problems(folder, watcher.lines)
    if not ok or 'all answers as expected' not in lines:
        problems.append('the file session failed')
    if not os.path.exists(os.path.join(folder, 'written.tif')):
        problems.append('no file written')
    return problems


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_write_progress_')
    problems = prepare_large(folder, bin_folder, runner)
    if not problems:
        shutil.copy(os.path.join(bin_folder, 'window_watch.exe'), folder)
        problems += watch_write(runner, folder)
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
