"""A person's mouse and keys on the X display that Wine shows its windows on, through the XTest
extension: Wine takes them as it takes a real pointer and keyboard (its drag loops and key state read
the display, which input injected through Windows does not change). Places of windows and controls come
from the Windows side (tools/tests/mouse_drag --where), in screen pixels, which are the display's."""
import ctypes
import ctypes.util
import os
import re
import subprocess
import time

ALT_L = 0xffe9
CONTROL_L = 0xffe3
ESCAPE = 0xff1b
SHIFT_L = 0xffe1


def display_of(runner, folder):
    """The X display the runner shows Wine's windows on (it starts one when none is set)."""
    if os.environ.get('DISPLAY'):
        return os.environ['DISPLAY']
    done = subprocess.run(([runner] if runner else []) + ['cmd.exe', '/c', 'echo', '%DISPLAY%'], cwd=folder,
                          capture_output=True, text=True, timeout=120)
    return done.stdout.strip().splitlines()[-1].strip() if done.stdout.strip() else ''


def shown_windows(display):
    """{caption: (x, y, width, height)} of the mapped top-level windows with a caption. Wine makes a window's
    X window when the window is created, at its first place and unmapped: a dialog is listed only once it is
    shown, with the place it has then, which is the one it was moved to before showing."""
    env = {**os.environ, 'DISPLAY': display}
    tree = subprocess.run(['xwininfo', '-root', '-children'], capture_output=True, text=True, env=env).stdout
    windows = {}
    for match in re.finditer(r'(0x[0-9a-f]+) "([^"]+)": \(.*?\)\s+(\d+)x(\d+)', tree):
        window, caption, width, height = match.group(1), match.group(2), *map(int, match.groups()[2:])
        if width > 1 and height > 1 and caption not in windows:
            place = viewable_place(window, env)
            if place:
                windows[caption] = place
    return windows


def viewable_place(window, env):
    """(x, y, width, height) of the X window when it and all its ancestors are mapped, else None. The place
    is read after the map state, in one query: the tree listed a window about to be shown at its first place."""
    info = subprocess.run(['xwininfo', '-id', window], capture_output=True, text=True, env=env).stdout
    if 'Map State: IsViewable' not in info:
        return None
    fields = dict(re.findall(r'^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):\s+(-?\d+)', info,
                             re.MULTILINE))
    try:
        return tuple(int(fields[name]) for name in ('Absolute upper-left X', 'Absolute upper-left Y', 'Width',
                                                     'Height'))
    except KeyError:
        return None


def changed_share(first, second):
    """The share of pixels that differ (beyond a little noise) between two pictures of one size."""
    done = subprocess.run(['compare', '-metric', 'AE', '-fuzz', '3%', first, second, 'null:'], capture_output=True,
                          text=True)
    size = subprocess.run(['identify', '-format', '%w %h', first], capture_output=True, text=True).stdout.split()
    try:
        return float(done.stderr.split()[0]) / (int(size[0]) * int(size[1]))
    except (ValueError, IndexError):
        return 1.0


class XInput:
    """Pointer and keys of one display; usable is False when the display or XTest cannot be reached."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
        self.xtest = ctypes.CDLL(ctypes.util.find_library('Xtst') or 'libXtst.so.6')
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.display = ctypes.c_void_p(self.x11.XOpenDisplay(display.strip().encode()))
        self.usable = bool(self.display.value)

    def _flush(self, pause):
        self.x11.XFlush(self.display)
        time.sleep(pause)

    def move(self, x, y, pause=0.2):
        self.xtest.XTestFakeMotionEvent(self.display, -1, int(x), int(y), ctypes.c_ulong(0))
        self._flush(pause)

    def button(self, down, pause=0.1):
        self.xtest.XTestFakeButtonEvent(self.display, 1, 1 if down else 0, ctypes.c_ulong(0))
        self._flush(pause)

    def click(self, x, y, pause=0.5):
        """Moves there, presses and lets go of the left button, as one click."""
        self.move(x, y)
        self.button(True)
        self.button(False, pause)

    def clicks_together(self, points, pause=0.5):
        """Clicks at each point in turn, sent to the display in one go: a program busy in a loop of its own
        finds the later clicks waiting in its input when it next looks, in the order they were made."""
        for x, y in points:
            self.xtest.XTestFakeMotionEvent(self.display, -1, int(x), int(y), ctypes.c_ulong(0))
            self.xtest.XTestFakeButtonEvent(self.display, 1, 1, ctypes.c_ulong(0))
            self.xtest.XTestFakeButtonEvent(self.display, 1, 0, ctypes.c_ulong(0))
        self._flush(pause)

    def key(self, keysym, down, pause=0.1):
        code = self.x11.XKeysymToKeycode(self.display, ctypes.c_ulong(keysym)) if self.usable else 0
        if not code:
            return False
        self.xtest.XTestFakeKeyEvent(self.display, code, 1 if down else 0, ctypes.c_ulong(0))
        self._flush(pause)
        return True

    def type_key(self, keysym, held=(), pause=0.5):
        """A key typed (pressed and let go) while the held keys are down."""
        for other in held:
            self.key(other, True)
        typed = self.key(keysym, True) and self.key(keysym, False)
        for other in reversed(held):
            self.key(other, False)
        time.sleep(pause)
        return typed


def places(runner, folder, points):
    """{point: (x, y)} of each point (CLASS[/CAPTION][:ID]@FX,FY) found, by mouse_drag --where in the folder."""
    done = subprocess.run(([runner] if runner else []) + ['mouse_drag.exe', '--where'] + list(points), cwd=folder,
                          capture_output=True, text=True, encoding='cp1252', errors='replace', timeout=300)
    found = {}
    for line in done.stdout.splitlines():
        match = re.match(r'point (.+): (-?\d+),(-?\d+) ', line)
        if match:
            found[match.group(1)] = (int(match.group(2)), int(match.group(3)))
    return found
