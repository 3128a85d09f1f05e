"""Writes the two profiles of the monitor matching test into <folder>: the
internal RGB profile (wide primaries, gamma 2.2) and a monitor profile (other
primaries, gamma 1.8), both made by the colour tests' profile generator.

usage: make_monitor_profiles.py <folder>"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'color', 'tests'))
import icc_tools  # noqa: E402

INTERNAL = ((0.6, 0.3, 0.02), (0.25, 0.65, 0.1), (0.11, 0.05, 0.7))
MONITOR = ((0.4361, 0.2225, 0.0139), (0.3851, 0.7169, 0.0971), (0.1431, 0.0606, 0.7141))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, curve, primaries in (('internal.icc', [563], INTERNAL), ('monitor.icc', [461], MONITOR)):
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(icc_tools.matrix_trc_profile(name[:-4], curve, primaries))
    pixels = os.path.join(folder, 'pixels.txt')
    if os.path.exists(pixels):
        os.remove(pixels)


if __name__ == '__main__':
    main()
