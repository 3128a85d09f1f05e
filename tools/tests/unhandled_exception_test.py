#!/usr/bin/env python3
"""A program that dies of an unhandled exception under the build's runner fails at once, with Wine's backtrace, in a
prefix the runner makes itself: no crash dialog, unseen on the test display, holds the test until its timeout, and
no run passes, though the debugger now and then ends the program with status 0. Run several times for that.

usage: unhandled_exception_test.py <the build's wine-run.sh> <unhandled_exception.exe>
"""
import os
import shutil
import subprocess
import sys
import tempfile

RUNS = 8
# the first run makes the prefix
DEADLINE = 300 * max(1.0, float(os.environ.get('ZIR_WAIT_FACTOR', '1')))


def main():
    runner, program = sys.argv[1:3]
    folder = tempfile.mkdtemp(prefix='zir-crash-')
    environment = dict(os.environ, ZIR_WINE_PREFIX=os.path.join(folder, 'prefix'))
    failures = []
    try:
        for run in range(1, RUNS + 1):
            try:
                result = subprocess.run(['bash', runner, program], env=environment, capture_output=True, text=True,
                                        errors='replace', timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                print(f'FAIL run {run} had not ended after {DEADLINE:.0f} s: Wine waits for a click on its crash dialog')
                return 1
            output = result.stdout + result.stderr
            if result.returncode == 0:
                failures.append(f'run {run} passed')
            if 'dividing by 0' not in output:
                failures.append(f'run {run}: the program did not start')
            if 'Backtrace:' not in output:
                failures.append(f"run {run}: no backtrace in the program's output")
            if failures:
                print(output[-3000:])
                break
    finally:
        subprocess.run(['wineserver', '-k'], env=dict(environment, WINEPREFIX=environment['ZIR_WINE_PREFIX']),
                       capture_output=True)
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print('FAIL', failure)
    if failures:
        return 1
    print(f'each of {RUNS} runs failed at once, with a backtrace')
    return 0

if __name__ == '__main__':
    sys.exit(main())
