#!/usr/bin/env python3
"""The first start as a person sees it: the source's windows painted on the screen once shown.

usage: first_start_session.py <wine runner or ""> <bin folder>

With an empty settings folder the test host opens the source over a generated 48-bit photograph
the way the README's interactive mode does (the open-image dialog answered, nothing pressed). Once
the window is handed over, the screen is read as it is shown (tools/screenshot.sh, ImageMagick's
import) before any window has moved: the main window, the floating palette, the guided palette
"Ablauf" and the densitometer each show more than black, and the palettes, which open over the main
window and the host's, are among them. Needs xwininfo and ImageMagick's import (skipped without).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, '..', '..', '..', 'tools')
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'readers', 'tests'))
from seeded_session import finish, prepare, wait_factor, wait_until  # noqa: E402
import make_tiff_fixtures as tiff  # noqa: E402
from running_program import close_by_message, process_of  # noqa: E402
from x_input import display_of, shown_windows  # noqa: E402

SKIPPED = 77
# The windows of the first start, found by their captions.
WINDOWS = [('the main window', lambda caption: caption.startswith('Quillbrook v')),
           ('the floating palette', lambda caption: caption == 'Quillbrook'),
           ('the guided palette', lambda caption: caption == 'Ablauf'),
           ('the densitometer', lambda caption: caption == 'Densitometer')]


def painted(display, caption, folder):
    """Whether the window's rectangle on the screen shows anything but black; the picture's path."""
    picture = os.path.join(folder, re.sub(r'\W+', '_', caption) + '.png')
    subprocess.run([os.path.join(TOOLS, 'screenshot.sh'), picture, caption], check=True,
                   env={**os.environ, 'DISPLAY': display})
    peak = subprocess.run(['convert', picture, '-format', '%[fx:maxima]', 'info:'], capture_output=True,
                          text=True).stdout.strip()
    return float(peak or 0) > 0, picture


def painted_window(display, is_it, folder):
    """(caption, rectangle, picture) of the shown window is_it picks once it shows more than black, else None."""
    windows = shown_windows(display)
    caption = next((c for c in windows if is_it(c)), None)
    if not caption:
        return None
    ok, picture = painted(display, caption, folder)
    return (caption, windows[caption], picture) if ok else None


def main():
    if not all(shutil.which(tool) for tool in ('xwininfo', 'import', 'convert')):
        print('skipped: xwininfo and ImageMagick are needed to read the screen')
        sys.exit(SKIPPED)
    runner = os.path.abspath(sys.argv[1]) if sys.argv[1] else ''
    folder = tempfile.mkdtemp(prefix='zir_first_start_')
    problems = [] if prepare(folder, sys.argv[2], runner, seed=False) else ['preparing failed']
    if problems:
        finish(problems, folder)
    photo = os.path.join(folder, 'photo.tif')
    tiff.striped('photo', 300, 200, 3, 16, rows_per_strip=8, out=folder, expect=False,
                 extra={296: (tiff.SHORT, [2]), 282: (tiff.RATIONAL, [(300, 1)]), 283: (tiff.RATIONAL, [(300, 1)])})
    display = display_of(runner, folder)
    command = ([runner] if runner else []) + ['twainhost.exe', 'QB ZIR.ds', '--interactive', '--choose', photo]
    host = subprocess.Popen(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            env={**os.environ, 'DISPLAY': display})
    handed_over = False
    lines = []
    for line in host.stdout:
        print(line, end='')
        lines.append(line.rstrip('\r\n'))
        if line.startswith('interactive: the window is yours'):
            handed_over = True
            for name, is_it in WINDOWS:
                # The host hands the window over while the source still opens its palettes and paints them.
                found = wait_until(lambda: painted_window(display, is_it, folder), 60, 0.5)
                if found:
                    caption, rect, _ = found
                    print(f'{name} "{caption}" at {rect}: painted')
                    continue
                windows = shown_windows(display)
                caption = next((c for c in windows if is_it(c)), None)
                if not caption:
                    problems.append(f'{name} not shown at the first start ({sorted(windows)})')
                else:
                    problems.append(f'{name} is black on the screen ({painted(display, caption, folder)[1]})')
            close_by_message(runner, folder, process_of(lines))
    host.wait(timeout=300 * wait_factor())
    if not handed_over:
        problems.append('the source\'s window was never handed over')
    finish(problems, folder)


if __name__ == '__main__':
    main()
