"""Compares the preview matched for the monitor (monitor_match/pixels.txt:
each line the pixel before and after, R G B R' G' B') with lcms2's transicc
from the internal to the monitor profile (intent 0, as the module's
transform): every sample within 2 levels, and the matching must have moved
the picture.

usage: check_monitor_match.py <folder>
Exit 77 (skipped) without transicc or without the matched preview."""
import os
import shutil
import subprocess
import sys

SKIP = 77
TOLERANCE = 2


def main():
    folder = sys.argv[1]
    if not shutil.which('transicc'):
        print('SKIPPED: transicc missing (liblcms2-utils)')
        return SKIP
    path = os.path.join(folder, 'pixels.txt')
    if not os.path.exists(path):
        print('SKIPPED: no matched preview (the matching test was skipped)')
        return SKIP
    rows = [[int(v) for v in line.split()] for line in open(path) if line.strip()]
    text = ''.join('%d %d %d\n' % tuple(row[:3]) for row in rows)
    done = subprocess.run(['transicc', '-n', '-t0', '-i' + os.path.join(folder, 'internal.icc'),
                           '-o' + os.path.join(folder, 'monitor.icc')], input=text, capture_output=True, text=True,
                          check=True)
    wanted = [[min(255, max(0, int(float(v) + 0.5))) for v in line.split()] for line in done.stdout.splitlines()
              if line.strip()]
    if len(wanted) != len(rows):
        print('FAIL transicc answered %d pixels for %d' % (len(wanted), len(rows)))
        return 1
    worst = max(abs(row[3 + c] - want[c]) for row, want in zip(rows, wanted) for c in range(3))
    moved = max(abs(row[3 + c] - row[c]) for row in rows for c in range(3))
    print('%d pixels: largest difference from transicc %d; the matching moves samples by up to %d'
          % (len(rows), worst, moved))
    failures = []
    if worst > TOLERANCE:
        row, want = next((r, w) for r, w in zip(rows, wanted) if any(abs(r[3 + c] - w[c]) > TOLERANCE
                                                                     for c in range(3)))
        failures.append('%r matched to %r, transicc gives %r' % (row[:3], row[3:], want))
    if moved < 10:
        failures.append('the matching hardly changed the picture')
    for failure in failures:
        print('FAIL', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
