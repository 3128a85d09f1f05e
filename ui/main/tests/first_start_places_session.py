#!/usr/bin/env python3
"""Where the windows open at a first start, on a small and on a large screen.

usage: first_start_places_session.py <wine runner or ""> <bin folder> [WIDTHxHEIGHT ...]

For each screen size (1024x768 and 1600x1200 unless given) a display of that size of its own (Xvfb) shows a
fresh start: an empty settings folder, the test host opening the source over a generated photograph the way
the README's interactive mode does. Once the window is handed over, the main window, the floating palette,
the guided palette "Ablauf" and the floating densitometer are read from the screen (xwininfo); then each tool
window the palette opens is opened with the mouse on its button and closed with Escape. No two of the four
windows intersect, no tool window intersects any of them (but where the screen is too small, as CROWDED says),
and every window lies on the screen. Each size runs under a wine server of its own, over a Wine prefix
of its own (a server keeps the screen of its first program). Needs Xvfb, xwininfo and the XTest extension.
With ZIR_SCREENSHOTS set to a folder, the screen is saved there at the first start and with each tool window.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, '..', '..', '..', 'tools')
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'readers', 'tests'))
from seeded_session import prepare  # noqa: E402
import make_tiff_fixtures as tiff  # noqa: E402
from running_program import close_by_message, process_of  # noqa: E402
from x_input import ESCAPE, XInput, places, shown_windows  # noqa: E402

SKIPPED = 77
SIZES = ['1024x768', '1600x1200']
WAIT = 60 * float(os.environ.get('ZIR_WAIT_FACTOR', '1'))
# The windows of the first start, found by their captions.
STANDING = [('the main window', lambda caption: caption.startswith('Quillbrook v')),
            ('the floating palette', lambda caption: caption == 'Quillbrook'),
            ('the guided palette', lambda caption: caption == 'Ablauf'),
            ('the densitometer', lambda caption: caption == 'Densitometer')]
# The palette's buttons that open a tool window: expert, global colour, selective colour, gradation,
# histogram, and Option (the options dialog).
TOOL_BUTTONS = [1058, 1061, 1062, 1063, 1064, 1019]
# Exceptions, with their reason. On a 1024 x 768 screen no free ground is left for the tool dialogs
# (324 x 548 the expert dialog, 456 x 435 the gradation) beside the main window (625 x 433 at 282, 10),
# the palette (272 x 521 at 10, 10) and "Ablauf": each covers as little as it can of the main window,
# "Ablauf" and the densitometer there, but never the palette that opened it, and stays on the screen.
CROWDED = {'1024x768': ['the main window', 'the guided palette', 'the densitometer']}


def start_display(size):
    """An Xvfb of the size on a free display number: (process, ':N'), or None."""
    for number in range(720, 800):
        if os.path.exists(f'/tmp/.X{number}-lock') or os.path.exists(f'/tmp/.X11-unix/X{number}'):
            continue
        server = subprocess.Popen(['Xvfb', f':{number}', '-screen', '0', f'{size}x24', '-nolisten', 'tcp'],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + WAIT
        while time.time() < deadline and server.poll() is None:
            if os.path.exists(f'/tmp/.X11-unix/X{number}'):
                return server, f':{number}'
            time.sleep(0.1)
        server.kill()
        server.wait()
    return None


def intersect(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def on_screen(r, width, height):
    x, y, w, h = r
    return x >= 0 and y >= 0 and x + w <= width and y + h <= height


def wait_for_window(display, known, present):
    """The caption and rectangle of a shown window not among the known captions (present), or the known
    captions all still shown... until the deadline: (caption, rect) or None."""
    deadline = time.time() + WAIT
    while time.time() < deadline:
        windows = shown_windows(display)
        new = {c: r for c, r in windows.items() if c not in known}
        if present and new:
            return next(iter(new.items()))
        if not present and not new:
            return True
        time.sleep(0.3)
    return None


def own_prefix(runner, folder):
    """A Wine prefix of the test's own, used by the runner from now on: a wine server keeps the screen of
    the first program it served, so each screen size needs a server of its own. The prefix's path, or None."""
    # A new prefix, not a copy of the build's: the build's server, kept alive by the other tests, writes its
    # registry files now and then (and its temporary ones come and go), so a copy may be caught half-written.
    # The runner makes the prefix, dialog faces and all, when it finds none.
    prefix = tempfile.mkdtemp(prefix='places-prefix-', dir=os.path.dirname(runner))
    os.environ['ZIR_WINE_PREFIX'] = prefix
    subprocess.run([runner, 'cmd.exe', '/c', 'echo'], cwd=folder, capture_output=True, timeout=600)
    # The server that made it kept the build's screen; each size starts its own.
    stop_server()
    if not os.path.isfile(os.path.join(prefix, 'system.reg')):
        remove_prefix(prefix)
        return None
    return prefix


def remove_prefix(prefix):
    """The test's prefix and the runner's lock file beside it."""
    shutil.rmtree(prefix, ignore_errors=True)
    if os.path.exists(prefix + '.lock'):
        os.remove(prefix + '.lock')


def stop_server():
    """Ends the wine server of the test's prefix, which only this test's programs use."""
    subprocess.run(['wineserver', '-k'], env={**os.environ, 'WINEPREFIX': os.environ['ZIR_WINE_PREFIX']},
                   capture_output=True, timeout=120)


def first_start(runner, bin_folder, size, problems):
    width, height = map(int, size.split('x'))
    started = start_display(size)
    if not started:
        problems.append(f'{size}: no display of that size could be started')
        return
    server, display = started
    os.environ['DISPLAY'] = display
    folder = tempfile.mkdtemp(prefix=f'zir_places_{size}_')
    try:
        if not prepare(folder, bin_folder, runner, seed=False):
            problems.append(f'{size}: preparing failed')
            return
        shutil.copy(os.path.join(bin_folder, 'mouse_drag.exe'), folder)
        photo = os.path.join(folder, 'photo.tif')
        tiff.striped('photo', 300, 200, 3, 16, rows_per_strip=8, out=folder, expect=False,
                     extra={296: (tiff.SHORT, [2]), 282: (tiff.RATIONAL, [(300, 1)]),
                            283: (tiff.RATIONAL, [(300, 1)])})
        command = ([runner] if runner else []) + ['twainhost.exe', 'QB ZIR.ds', '--interactive', '--choose', photo]
        host = subprocess.Popen(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                encoding='cp1252', errors='replace')
        lines = []
        for line in host.stdout:
            print(line, end='')
            lines.append(line.rstrip('\r\n'))
            if line.startswith('interactive: the window is yours'):
                look_at_windows(runner, folder, display, size, width, height, problems)
                close_by_message(runner, folder, process_of(lines))
        host.wait(timeout=300)
        if not any(line.startswith('interactive: the window is yours') for line in lines):
            problems.append(f'{size}: the source\'s window was never handed over')
    finally:
        stop_server()
        server.terminate()
        server.wait()
        if not problems:
            shutil.rmtree(folder, ignore_errors=True)


def keep_screen(display, name):
    """The screen as shown, by the project's screenshot tool, into the folder ZIR_SCREENSHOTS names (if any)."""
    shots = os.environ.get('ZIR_SCREENSHOTS')
    if shots and shutil.which('import'):
        os.makedirs(shots, exist_ok=True)
        subprocess.run([os.path.join(TOOLS, 'screenshot.sh'), os.path.join(shots, name + '.png')],
                       env={**os.environ, 'DISPLAY': display}, check=False)


def first_start_complete(windows):
    """Whether the first start's four windows are all shown."""
    return all(any(is_it(c) for c in windows) for _, is_it in STANDING)


def settled_windows(display, complete=first_start_complete):
    """The shown windows once complete says they are all there and they have kept their rectangles for a
    second (a palette is shown while its steps still size and place it), or as they are at the deadline."""
    deadline = time.time() + WAIT
    last = None
    while True:
        windows = shown_windows(display)
        done = complete(windows)
        if (done and windows == last) or time.time() > deadline:
            return windows
        last = windows if done else None
        time.sleep(1)


def look_at_windows(runner, folder, display, size, width, height, problems):
    windows = settled_windows(display)
    keep_screen(display, f'{size}-first-start')
    standing = {}
    for name, is_it in STANDING:
        caption = next((c for c in windows if is_it(c)), None)
        if not caption:
            problems.append(f'{size}: {name} not shown at the first start ({sorted(windows)})')
            continue
        standing[name] = windows[caption]
        print(f'{size}: {name} "{caption}" at {windows[caption]}')
    names = list(standing)
    for i, a in enumerate(names):
        if not on_screen(standing[a], width, height):
            problems.append(f'{size}: {a} {standing[a]} leaves the screen')
        for b in names[i + 1:]:
            if intersect(standing[a], standing[b]):
                problems.append(f'{size}: {a} {standing[a]} covers {b} {standing[b]}')
    points = places(runner, folder, [f'QBFloatingDialog/Quillbrook:{button}@0.5,0.5' for button in TOOL_BUTTONS])
    pointer = XInput(display)
    if not pointer.usable:
        problems.append(f'{size}: the display {display} takes no pointer (XTest)')
        return
    known = set(shown_windows(display))
    for button in TOOL_BUTTONS:
        point = points.get(f'QBFloatingDialog/Quillbrook:{button}@0.5,0.5')
        if not point:
            problems.append(f'{size}: the palette\'s button {button} was not found')
            continue
        pointer.click(*point)
        opened = wait_for_window(display, known, True)
        if not opened:
            problems.append(f'{size}: button {button} opened no window')
            continue
        # On a busy machine a window just shown may not have the keyboard yet: an Escape sent at once would
        # reach the window that had it, and Escape on the main window closes the source.
        caption, rect = opened
        rect = settled_windows(display, lambda windows: caption in windows).get(caption, rect)
        print(f'{size}: button {button} opened "{caption}" at {rect}')
        keep_screen(display, f'{size}-{button}')
        if not on_screen(rect, width, height):
            problems.append(f'{size}: "{caption}" {rect} leaves the screen')
        problems.extend(f'{size}: "{caption}" {rect} covers {name} {r}' for name, r in standing.items()
                        if intersect(rect, r) and name not in CROWDED.get(size, []))
        pointer.type_key(ESCAPE)
        if not wait_for_window(display, known, False):
            problems.append(f'{size}: "{caption}" did not close with Escape')
            return


def main():
    if not all(shutil.which(tool) for tool in ('Xvfb', 'xwininfo')):
        print('skipped: Xvfb and xwininfo are needed to start and read a screen')
        sys.exit(SKIPPED)
    if not sys.argv[1]:
        print('skipped: the test starts screens of its own sizes for Wine only')
        sys.exit(SKIPPED)
    runner = os.path.abspath(sys.argv[1])
    problems = []
    prefix = own_prefix(runner, tempfile.gettempdir())
    if not prefix:
        problems.append('the build\'s Wine prefix could not be made')
    try:
        for size in (sys.argv[3:] or SIZES) if prefix else []:
            first_start(runner, sys.argv[2], size, problems)
    finally:
        if prefix:
            remove_prefix(prefix)
    for problem in problems:
        print('FAIL', problem)
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
