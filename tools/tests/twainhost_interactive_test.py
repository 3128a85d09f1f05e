#!/usr/bin/env python3
"""The test host's interactive mode, without a person at the screen.

usage: twainhost_interactive_test.py <wine runner or ""> <bin folder> <press_button program>

Options that press or answer something are refused with --interactive. Run over
a generated image chosen with --choose (the settings folder empty, so the
source asks for it), the host shows the source's window and waits; closing the
host's window by a message (taskkill without /f, as the window's close box
does) ends the run with nothing transferred, no box answered and no Scan
pressed by the host itself; Scan pressed by another program has the host pull
the image and report it. That last run goes the README's way, through
interactive_session.py, with the image in a folder of its own: the received image lands in
the session's folder, not beside the image, and the session reports it.
"""
import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
sys.path.insert(0, TOOLS)
from running_program import process_of  # noqa: E402
from seeded_session import prepare, run, wait_factor  # noqa: E402

REFUSED = [['--cancel'], ['--prescan'], ['--files', 'x.tif'], ['--batch'], ['--snapshot', 'w.bmp'], ['--cycle']]
CLOSED = ('interactive: the host\'s window closed', 'interactive: the source asked to be closed')


def refusals(runner, folder):
    """The problems of the option parsing: each automatic option refused with --interactive."""
    problems = []
    for extra in REFUSED:
        done = subprocess.run(([runner] if runner else []) + ['twainhost.exe', 'QB ZIR.ds', '--interactive'] + extra,
                              cwd=folder, capture_output=True, text=True, timeout=300 * wait_factor())
        if done.returncode != 2 or 'leaves the window to the person' not in done.stdout + done.stderr:
            problems.append(f'{extra} with --interactive: exit {done.returncode}, not refused')
        if 'loaded QB ZIR.ds' in done.stdout:
            problems.append(f'{extra} with --interactive: the source was loaded before the refusal')
    return problems


def interactive_run(runner, folder, action, command=None):
    """Runs the host in interactive mode over the generated image (or the given command); action (given the
    host's process, a program's arguments) plays the person once the window is handed over. (exit status, report
    lines, the source manager's log)"""
    log_path = os.environ['ZIR_FAKEDSM_LOG']
    if os.path.exists(log_path):
        os.remove(log_path)
    image = os.path.join(folder, 'sample.tif')
    command = command or ([runner] if runner else []) + ['twainhost.exe', 'QB ZIR.ds', '--interactive', '--choose',
                                                         image]
    host = subprocess.Popen(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines = []
    for line in host.stdout:
        print(line, end='')
        lines.append(line.rstrip('\r\n'))
        if line.startswith('interactive: the window is yours'):
            run(runner, folder, action(process_of(lines)))
    status = host.wait(timeout=300 * wait_factor())
    with open(log_path) as log:
        return status, lines, log.read()


def session_problems(status, lines):
    """What any interactive run must show: the chosen image opened, the window shown, the session ended cleanly,
    and no box answered by the host."""
    problems = [] if status == 0 else [f'the host exited with {status}']
    wanted = ['interactive: the window is yours; press Scan, or close the window', 'MSG_DISABLEDS: rc=0',
              'MSG_CLOSEDS: rc=0']
    problems += [f'missing line: {w}' for w in wanted if w not in lines]
    if not any(line.startswith('open-image: ') for line in lines):
        problems.append('the chosen image was not given to the open-image dialog')
    if not any(line.startswith('source window: ') and line.endswith('shown') for line in lines):
        problems.append('the source window was not shown')
    problems += [f'unexpected: {line}' for line in lines if line.startswith(('notice:', 'FAIL', 'save-as'))]
    return problems


def closed_by_message(runner, folder):
    """The problems of a run whose windows are closed by a message once the window is handed over."""
    status, lines, log = interactive_run(runner, folder, lambda process: ['taskkill.exe', '/pid', process])
    problems = ['closed: ' + p for p in session_problems(status, lines)]
    if not any(line in CLOSED for line in lines) or 'images transferred: 0' not in lines:
        problems.append('closed: no report of the closed window with nothing transferred')
    if 'MSG=0x0101' in log:
        problems.append('closed: the source announced images: Scan was pressed without a person')
    if os.path.exists(os.path.join(folder, 'received.bmp')):
        problems.append('closed: an image was written')
    return problems


def scanned_by_another_program(runner, folder, press_button):
    """The problems of a session whose Scan button another program presses: the image pulled into the
    session's folder and reported there, none beside the image."""
    images = os.path.join(folder, 'images')
    os.makedirs(images)
    image = os.path.join(images, 'photo.tif')
    shutil.move(os.path.join(folder, 'sample.tif'), image)
    session = os.path.join(folder, 'interactive')
    os.environ['ZIR_FAKEDSM_LOG'] = os.path.join(session, 'fakedsm.log')
    command = [sys.executable, os.path.join(TOOLS, 'interactive_session.py'), runner, os.path.abspath(sys.argv[2]),
               image, session]
    status, lines, log = interactive_run(runner, folder, lambda process: [press_button, 'QBDialog', '1017'], command)
    problems = ['scan: ' + p for p in session_problems(status, lines)]
    wanted = ['interactive: Scan pressed', 'images transferred: 1',
              'received image: ' + os.path.join(session, 'received.bmp')]
    problems += [f'scan: missing line: {w}' for w in wanted if w not in lines]
    if not any(line.startswith('image 1 written to ') and line.endswith('\\interactive\\received.bmp')
               for line in lines):
        problems.append('scan: the image was not written into the session\'s folder')
    if 'MSG=0x0101' not in log:
        problems.append('scan: no MSG_XFERREADY at the source manager')
    if not os.path.exists(os.path.join(session, 'received.bmp')):
        problems.append('scan: received.bmp not written')
    if os.path.exists(os.path.join(images, 'received.bmp')):
        problems.append('scan: received.bmp written beside the image')
    return problems


def main():
    runner = os.path.abspath(sys.argv[1]) if sys.argv[1] else ''
    problems = []
    # Each run in a folder of its own: a source that has seen an image shows it again instead of asking.
    for case in (refusals, closed_by_message, lambda r, f: scanned_by_another_program(r, f, sys.argv[3])):
        folder = tempfile.mkdtemp(prefix='zir_interactive_')
        try:
            problems += case(runner, folder) if prepare(folder, sys.argv[2], runner, channels=3, seed=False) \
                else ['preparing failed']
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    for problem in problems:
        print('FAIL', problem)
    sys.exit(1 if problems else 0)


if __name__ == '__main__':
    main()
