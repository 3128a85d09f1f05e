"""The colour pass of the IT8 calibration against a numpy model.

color_it8_tool calibrate scans the generated target with its distortion and
runs the colour pass; this script recomputes from what the tool measured:
the calibration matrix from the patch values (sector weights, weighted ink
deviations, percent rounding), and the cube from a least-squares fit of the
19 polynomial terms (total degrees 1-3, no constant) per channel, faded into
the identity by chroma. The cube must agree within 1e-9 and the matrix exactly.

usage: it8_maths_reference.py [wine-runner] <color_it8_tool>"""

import subprocess
import sys

import numpy as np

WEIGHTS = [
    lambda c, m, y: min(m, y) - abs(m - y) - c,
    lambda c, m, y: 2 * min(min(m, y) - c, y - max(c, m)),
    lambda c, m, y: y - abs(c - m) - max(c, m),
    lambda c, m, y: 2 * min(min(c, y) - m, y - max(c, m)),
    lambda c, m, y: min(c, y) - abs(c - y) - m,
    lambda c, m, y: 2 * min(min(c, y) - m, c - max(m, y)),
    lambda c, m, y: c - abs(m - y) - max(m, y),
    lambda c, m, y: 2 * min(min(c, m) - y, c - max(m, y)),
    lambda c, m, y: min(c, m) - abs(c - m) - y,
    lambda c, m, y: 2 * min(min(c, m) - y, m - max(c, y)),
    lambda c, m, y: m - abs(c - y) - max(c, y),
    lambda c, m, y: 2 * min(min(m, y) - c, m - max(c, y)),
]


def matrix_of(values):
    n = np.zeros(12)
    sums = np.zeros((12, 3))
    for v in values:
        measured = [255 - v[0], 255 - v[1], 255 - v[2]]
        deviation = np.array([(255 - v[3 + k]) - measured[k] for k in range(3)], dtype=float)
        deviation -= deviation.mean()
        w = [max(0, f(*measured)) for f in WEIGHTS]
        total = sum(w)
        for s in range(12):
            if w[s] > 0:
                n[s] += w[s]
                sums[s] += w[s] * deviation / total
    rows = np.zeros((12, 6), dtype=int)
    for s in range(12):
        if n[s] > 0:
            rows[s, 3:] = np.trunc(sums[s] * 100 / n[s] + 0.5)
    return rows


def terms(points):
    """The 19 monomials of total degree 1 to 3 in three variables (order does not change a fit)."""
    r, g, b = points[:, 0], points[:, 1], points[:, 2]
    columns = []
    for degree in (1, 2, 3):
        for i in range(degree + 1):
            for j in range(degree + 1 - i):
                k = degree - i - j
                columns.append(r ** i * g ** j * b ** k)
    return np.stack(columns, axis=1)


def main():
    command = sys.argv[1:] + ["calibrate"]
    lines = subprocess.run(command, capture_output=True, text=True, check=True).stdout.splitlines()
    measured, targets, values, matrix, nodes = [], [], [], [], {}
    for line in lines:
        parts = line.split()
        if parts[0] == "patch":
            measured.append([float(v) for v in parts[3:6]])
            targets.append([float(v) for v in parts[6:9]])
        elif parts[0] == "values":
            values.append([int(v) for v in parts[2:]])
        elif parts[0] == "matrix":
            matrix.append([int(v) for v in parts[2:]])
        elif parts[0] == "node":
            nodes[tuple(int(v) for v in parts[1:4])] = [float(v) for v in parts[4:]]
    failures = []
    expected = matrix_of(values)
    if not np.array_equal(expected, np.array(matrix)):
        failures.append("matrix differs:\nours\n%s\nnumpy\n%s" % (np.array(matrix), expected))

    a = terms(np.array(measured))
    coefficients = [np.linalg.lstsq(a, np.array(targets)[:, k], rcond=None)[0] for k in range(3)]
    level = np.array([8 * i for i in range(32)] + [255]) / 255.0
    grid = np.array([[level[i0], level[i1], level[i2]] for i0 in range(33) for i1 in range(33) for i2 in range(33)])
    fitted = np.stack([terms(grid) @ c for c in coefficients], axis=1)
    chroma = np.sqrt(((grid - grid.mean(axis=1, keepdims=True)) ** 2).sum(axis=1))
    t = np.minimum(1.0, 10 * chroma)[:, None]
    cube = np.clip(t * fitted + (1 - t) * grid, 0, 1)
    ours = np.array([nodes[(i0, i1, i2)] for i0 in range(33) for i1 in range(33) for i2 in range(33)])
    worst = np.abs(ours - cube).max()
    if worst > 1e-9:
        failures.append("cube differs by up to %g" % worst)
    print("matrix rows %d, cube nodes %d, largest cube difference %g" % (len(matrix), len(nodes), worst))
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
