#!/usr/bin/env python3
"""The emulated runner judges by a program's final verdict only a death that qemu or ld.so reported; every
other exit code, a Windows exception's low byte above 128 among them, passes through.

usage: emulated_runner_test.py <tools/emulated-wine-run.sh>

A stand-in for the build's wine-run.sh prints the lines of a case and ends with its code; no qemu is needed.
"""
import os
import stat
import subprocess
import sys
import tempfile

VERDICT = 'all answers as expected'
QEMU_DEATH = 'qemu: uncaught target signal 11 (Segmentation fault) - core dumped'
LDSO_DEATH = 'Inconsistency detected by ld.so: dl-open.c: 886: _dl_open: Assertion `_dl_debug_update (args.nsid)->r_state == RT_CONSISTENT\' failed!'

# name, lines printed, the program's exit code, the runner's exit code
CASES = (
    ('qemu death after the verdict', [VERDICT, QEMU_DEATH], 139, 0),
    ('ld.so death after the verdict', [VERDICT, LDSO_DEATH], 127, 0),
    ('qemu death after the memory figure', ['FAIL memory growth in KB: 900', QEMU_DEATH], 139, 1),
    ('qemu death before any verdict', ['loaded', QEMU_DEATH], 139, 139),
    ('division by zero after the verdict', [VERDICT], 148, 148),
    ('stack overflow after the verdict', [VERDICT], 253, 253),
    ('signal-like code without a qemu message', [VERDICT], 139, 139),
    ('ld.so-like code without its message', [VERDICT], 127, 127),
    ('a plain failure', ['FAIL something'], 1, 1),
    ('a pass', [VERDICT], 0, 0),
)


def main():
    runner = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, lines, code, expected in CASES:
            stand_in = os.path.join(folder, 'wine-run.sh')
            with open(stand_in, 'w') as script:
                script.write('#!/bin/sh\n')
                for line in lines:
                    script.write("printf '%%s\\r\\n' '%s'\n" % line.replace("'", "'\\''"))
                script.write('exit %d\n' % code)
            os.chmod(stand_in, os.stat(stand_in).st_mode | stat.S_IXUSR)
            environment = dict(os.environ, ZIR_WIN32_RUNNER=stand_in)
            environment.pop('ZIR_EMULATED_TIMES', None)
            result = subprocess.run(['bash', runner, 'program.exe'], env=environment, capture_output=True, text=True)
            verdict = 'ok' if result.returncode == expected else 'FAIL'
            print(f'{verdict} {name}: exit {result.returncode}, expected {expected}')
            if result.returncode != expected:
                failures.append(name)
                print(result.stdout + result.stderr)
    print(f'{len(failures)} of {len(CASES)} cases failed' if failures else 'every case judged as expected')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
