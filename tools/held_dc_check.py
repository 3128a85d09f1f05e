#!/usr/bin/env python3
"""Runs a Windows test program under Wine with its window warnings on and fails when Wine reports a window
destroyed while a device context its program took with GetDC was never given back: each such context is a
GDI object lost, and a window that paints often runs the program out of them.

usage: held_dc_check.py <wine runner> <program> [arguments...]

The program's own result counts too. Without a Wine runner (the host build) the check cannot run: skipped.
"""
import os
import subprocess
import sys

HELD = 'GetDC() without ReleaseDC()'
SKIPPED = 77


def main():
    runner, command = sys.argv[1], sys.argv[2:]
    if not runner:
        print('no Wine runner: the held device contexts cannot be seen here')
        sys.exit(SKIPPED)
    environment = dict(os.environ, WINEDEBUG='warn+win')
    result = subprocess.run([runner] + command, env=environment, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, errors='replace')
    held = [line for line in result.stdout.splitlines() if HELD in line]
    for line in result.stdout.splitlines():
        if ':warn:win:' not in line:
            print(line)
    for window in sorted(set(line.split()[-1] for line in held)):
        count = sum(line.endswith(' ' + window) for line in held)
        print('FAIL: window %s went with %d device context(s) taken by GetDC and never released' % (window, count))
    sys.exit(1 if held else result.returncode)


if __name__ == '__main__':
    main()
