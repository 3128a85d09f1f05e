#!/usr/bin/env python3
"""A frame made wider than 32767 output pixels stops Scan under Wine.

The seeded image is 4000 pixels wide at 150 dpi and scans at its own size. Then
the host types 1000 into the
frame page's width scale (1036), so the frame's output is about 266 inches at
the frame's output resolution, far above 32767 pixels. The host presses Scan
in the source's window: the source shows the "too wide" alert (120) and
announces nothing; the host presses Cancel. No image file is written.

usage: wide_frame_refused_case.py <wine runner or ""> <bin folder> [--keep FOLDER]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools'))
import seeded_session  # noqa: E402
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402

WIDE_IMAGE = 4000
SCALE_FIELD = '1036'
TOO_WIDE = 'Die Ausgabebreite eines der Rahmen in Pixeln ist zu breit.'


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_wide_')
    seeded_session.WIDTH = WIDE_IMAGE
    problems = [] if prepare(folder, bin_folder, runner, channels=1, frames=1) else ['seeding failed']
    if not problems:
        # At its own size the frame is scanned: the refusal below is the width's.
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native', '--out', 'plain.bmp'])
        if not ok or 'images transferred: 1' not in lines:
            problems.append('the frame at its own size was not transferred')
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native',
                                         '--field', SCALE_FIELD, '1000', '--refused', '--out', 'received.bmp'])
        if not ok:
            problems.append('the host failed')
        notices = [line for line in lines if line.startswith('notice:')]
        if not any(TOO_WIDE in line for line in notices):
            problems.append('no "too wide" alert: ' + (' | '.join(notices) or 'no box shown'))
        if len(notices) != 1:
            problems.append(f'{len(notices)} boxes shown, one expected')
        if 'no image announced' not in lines:
            problems.append('the source announced an image')
        if os.path.exists(os.path.join(folder, 'received.bmp')):
            problems.append('an image was transferred')
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
