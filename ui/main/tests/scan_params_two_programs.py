#!/usr/bin/env python3
"""A frame's settings dragged between the source's window and another program under Wine.

usage: scan_params_two_programs.py <wine runner or ""> <bin folder> [--keep FOLDER]

The test host shows the source's window over a seeded image with one frame, and the other
application (tools/otherapp) shows its window below it. A person's drags (tools/tests/mouse_drag,
SendInput from a program of its own):
1. from the current frame on the preview onto the other window: that program receives
   "QB_ScanParameters" (2080 bytes, the current frame's record) and a CF_DIB that ImageMagick reads,
   equal to the image Scan then transfers natively;
2. in a second session, the frame made smaller by its corner handle, then dragged inside the
   preview without keys: the current frame moves by the pointer's way;
3. the other program's settings (it allows a copy or a move) dragged back onto the preview with Ctrl
   held on the display (XTest): a copy, so a new current frame with those settings at the drop place,
   the moved one behind it; both in the list the source stores when the host closes it.
With --keep, the screens during and after the drags stay in FOLDER as .png.
"""
import glob
import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'foundation', 'tests'))
from record_store_reader import read_store  # noqa: E402
from seeded_session import (DPI, HEIGHT, WIDTH, finish, prepare, run, session_arguments, wait_factor,  # noqa: E402
                            windows_path)
from running_program import Program  # noqa: E402
from x_input import CONTROL_L, XInput, display_of  # noqa: E402

RECORD = 2080
RECT = 880           # four doubles: x, y, width, height in inches
HAS_NAME = 1504
PREVIEW = 'QBDialog:1047'
OTHER = 'QBOtherApp'
DROPPED = 'dragged back: result 0x00040100, effect 1'  # DRAGDROP_S_DROP, a copy


def stored_frames(folder):
    """The stored "Frame" records of the device store, current first."""
    stores = glob.glob(os.path.join(folder, 'Quillbrook', 'Prefs', 'QB (*).prf'))
    if len(stores) != 1:
        return []
    records, _ = read_store(stores[0])
    return [r['data'] for r in sorted((r for r in records if r['name'] == b'Frame'), key=lambda r: r['id'])]


def rect(frame):
    return struct.unpack_from('<4d', frame, RECT)


def drag(runner, folder, args, shots, name):
    """A person's drag; the screen before letting go and after, as name-drag.bmp and name-after.bmp."""
    shots += [name + '-drag', name + '-after']
    ok, lines = run(runner, folder, ['mouse_drag.exe', '--shot', name + '-drag.bmp', '--after', name + '-after.bmp']
                    + args)
    return ok and 'done' in lines


def session(runner, folder):
    return Program(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--interactive'])


def drag_out_and_scan(runner, folder, other, shots):
    """Step 1: the problems; the record the other program received."""
    host = session(runner, folder)
    if not host.wait_for('interactive: the window is yours'):
        return ['first session: the window was not shown'], None
    problems = []
    if not drag(runner, folder, [PREVIEW + '@0.5,0.5', OTHER + '@0.5,0.5'], shots, 'out'):
        problems.append('the drag out of the preview failed')
    elif not other.wait_for('drop effect'):
        problems.append('the other program received no drop')
    wanted = ['dropped QB_ScanParameters: 2080 bytes', 'dropped CF_DIB: %d bytes' % (40 + WIDTH * 3 * HEIGHT)]
    problems += ['other program: missing line: ' + w for w in wanted if w not in other.lines]
    run(runner, folder, ['press_button.exe', 'QBDialog', '1017'])
    # After the transfer the host disables and closes the source and ends.
    host.wait_for('MSG_CLOSEDS', 300)
    if host.process.wait(timeout=300 * wait_factor()) != 0:
        problems.append('first session: the host failed')
    received = os.path.join(folder, 'got', 'scanparams.bin')
    record = open(received, 'rb').read() if os.path.exists(received) else None
    frames = stored_frames(folder)
    if record is None or len(record) != RECORD or struct.unpack_from('<I', record)[0] != 6:
        problems.append('the received settings are no 2080-byte version-6 record')
    elif not frames or frames[0] != record:
        problems.append('the received settings differ from the current frame the source stored')
    picture, scanned = os.path.join(folder, 'got', 'picture.bmp'), os.path.join(folder, 'received.bmp')
    size = subprocess.run(['identify', '-format', '%wx%h', picture], capture_output=True, text=True)
    if size.returncode != 0 or size.stdout != f'{WIDTH}x{HEIGHT}':
        problems.append(f'ImageMagick reads the dropped picture as "{size.stdout}" {size.stderr.strip()}')
    elif not os.path.exists(scanned):
        problems.append('Scan transferred no image')
    else:
        differ = subprocess.run(['compare', '-metric', 'AE', picture, scanned, 'null:'], capture_output=True,
                                text=True)
        if differ.stderr.strip() != '0':
            problems.append(f'the dropped picture differs from the native transfer in {differ.stderr.strip()} pixels')
    return problems, record


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def move_and_drag_back(runner, folder, other, record, shots):
    """Steps 2 and 3: the problems."""
    host = session(runner, folder)
    if not host.wait_for('interactive: the window is yours'):
        return ['second session: the window was not shown']
    problems = []
    # The frame fills the preview: its bottom-right handle makes it a quarter.
    ok, _ = run(runner, folder, ['mouse_drag.exe', '--plain', PREVIEW + '@0.995,0.995', PREVIEW + '@0.5,0.5'])
    if not ok:
        problems.append('the corner drag failed')
    if not drag(runner, folder, [PREVIEW + '@0.25,0.25', PREVIEW + '@0.5,0.6'], shots, 'move'):
        problems.append('the drag inside the preview failed')
    # Held on the display, as a person's finger does: Wine's drag loop reads the keys there.
    keys = XInput(display_of(runner, folder))
    if not keys.usable or not keys.key(CONTROL_L, True):
        problems.append('Ctrl cannot be held on the display')
    elif not drag(runner, folder, [OTHER + '@0.5,0.5', PREVIEW + '@0.5,0.5', PREVIEW + '@0.3,0.3'], shots, 'back') \
            or not other.wait_for('dragged back'):
        problems.append('the drag back failed')
    elif DROPPED not in other.lines:
        problems.append('the drag back with Ctrl held was not dropped as a copy')
    if keys.usable:
        keys.key(CONTROL_L, False)
    if host.end(runner, folder, 'twainhost.exe') != 0:
        problems.append('second session: the host failed')
    frames = stored_frames(folder)
    if len(frames) != 2:
        return problems + [f'{len(frames)} frames stored, not the added one and the moved one']
    added, moved = frames
    width, height = WIDTH / DPI, HEIGHT / DPI
    pixel = width / 588  # the preview's width in pixels
    print('moved frame', rect(moved), 'added frame', rect(added))
    if not near(rect(moved), (0.25 * width, 0.35 * height, 0.5 * width, 0.5 * height), 3 * pixel):
        problems.append(f'the moved frame lies at {rect(moved)}')
    if not near(rect(added), (0.05 * width, 0.15 * height, 0.5 * width, 0.5 * height), 3 * pixel):
        problems.append(f'the added frame lies at {rect(added)}, not at the drop place')
    if record is not None:
        differing = [i for i in range(RECORD) if added[i] != record[i] and not RECT <= i < RECT + 32]
        if differing != [HAS_NAME] * (record[HAS_NAME] != 0):
            problems.append(f'the added frame differs from the dragged settings at bytes {differing[:20]}')
    return problems


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_scan_params_')
    if kept:
        shutil.rmtree(folder, ignore_errors=True)  # a kept folder's settings and files are from another run
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    for name in ('otherapp.exe', 'mouse_drag.exe', 'press_button.exe'):
        shutil.copy(os.path.join(bin_folder, name), folder)
    os.makedirs(os.path.join(folder, 'got'), exist_ok=True)
    shots = []
    other = Program(runner, folder, ['otherapp.exe', windows_path(os.path.join(folder, 'got')), '300', '720', '600',
                                     '280'])
    if not problems and not other.wait_for('ready'):
        problems.append('the other program did not start')
    if not problems:
        problems, record = drag_out_and_scan(runner, folder, other, shots)
        problems += move_and_drag_back(runner, folder, other, record, shots)
    if other.end(runner, folder, 'otherapp.exe') != 0:
        problems.append('the other program failed')
    for shot in shots:
        if kept and os.path.exists(os.path.join(folder, shot + '.bmp')):
            subprocess.run(['convert', os.path.join(folder, shot + '.bmp'), os.path.join(folder, shot + '.png')])
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
