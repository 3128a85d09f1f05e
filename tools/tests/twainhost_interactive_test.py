#!/usr/bin/env python3
"""The test host's interactive mode, without a person at the screen.

usage: twainhost_interactive_test.py <wine runner or ""> <bin folder>

Options that press or answer something are refused with --interactive. Run over
a generated image chosen with --choose (the settings folder empty, so the
source asks for it), the host shows the source's window and waits; closing the
host's window by a message (taskkill without /f, as the window's close box
does) ends the run with nothing transferred, no box answered and no Scan
pressed by the host itself.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from seeded_session import prepare, run  # noqa: E402

REFUSED = [['--cancel'], ['--prescan'], ['--files', 'x.tif'], ['--batch'], ['--snapshot', 'w.bmp'], ['--cycle']]
CLOSED = ('interactive: the host\'s window closed', 'interactive: the source asked to be closed')


def refusals(runner, folder):
    """The problems of the option parsing: each automatic option refused with --interactive."""
    problems = []
    for extra in REFUSED:
        done = subprocess.run(([runner] if runner else []) + ['twainhost.exe', 'QB ZIR.ds', '--interactive'] + extra,
                              cwd=folder, capture_output=True, text=True, timeout=300)
        if done.returncode != 2 or 'leaves the window to the person' not in done.stdout + done.stderr:
            problems.append(f'{extra} with --interactive: exit {done.returncode}, not refused')
        if 'loaded QB ZIR.ds' in done.stdout:
            problems.append(f'{extra} with --interactive: the source was loaded before the refusal')
    return problems


def closed_by_message(runner, folder):
    """The problems of a run whose host window is closed once the window is handed over."""
    image = os.path.join(folder, 'sample.tif')
    command = ([runner] if runner else []) + ['twainhost.exe', 'QB ZIR.ds', '--interactive', '--choose', image]
    host = subprocess.Popen(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = []
    for line in host.stdout:
        print(line, end='')
        lines.append(line.rstrip('\r\n'))
        if line.startswith('interactive: the window is yours'):
            # The close box's message, from another program of the same session.
            run(runner, folder, ['taskkill.exe', '/im', 'twainhost.exe'])
    status = host.wait(timeout=300)
    problems = [] if status == 0 else [f'the host exited with {status}']
    wanted = ['interactive: the window is yours; press Scan, or close the window', 'images transferred: 0',
              'MSG_DISABLEDS: rc=0', 'MSG_CLOSEDS: rc=0']
    problems += [f'missing line: {w}' for w in wanted if w not in lines]
    if not any(line.startswith('open-image: ') for line in lines):
        problems.append('the chosen image was not given to the open-image dialog')
    if not any(line.startswith('source window: ') and line.endswith('shown') for line in lines):
        problems.append('the source window was not shown')
    if not any(line in CLOSED for line in lines):
        problems.append('no report of the closed window')
    problems += [f'unexpected: {line}' for line in lines if line.startswith(('notice:', 'FAIL', 'save-as'))]
    with open(os.environ['ZIR_FAKEDSM_LOG']) as log:
        if 'MSG=0x0101' in log.read():
            problems.append('the source announced images: Scan was pressed without a person')
    if os.path.exists(os.path.join(folder, 'received.bmp')):
        problems.append('an image was written')
    return problems


def main():
    runner = os.path.abspath(sys.argv[1]) if sys.argv[1] else ''
    folder = tempfile.mkdtemp(prefix='zir_interactive_')
    try:
        problems = [] if prepare(folder, sys.argv[2], runner, channels=3, seed=False) else ['preparing failed']
        problems += refusals(runner, folder)
        problems += closed_by_message(runner, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for problem in problems:
        print('FAIL', problem)
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
