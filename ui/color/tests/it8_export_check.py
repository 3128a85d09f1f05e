#!/usr/bin/env python3
"""The profile the IT8 dialog exported, read by our own ICC reader and by
lcms2's transicc: a scanner profile from RGB to XYZ with a 33-node table,
whose white comes out at L* 100 and neutral.

usage: it8_export_check.py FOLDER   (FOLDER holds exported.icm)
Exit 77 (skipped) when transicc is missing."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'color', 'tests'))
import icc_tools  # noqa: E402

SKIP = 77


def main():
    if not shutil.which("transicc"):
        print("transicc missing (liblcms2-utils): skipped")
        return SKIP
    path = os.path.join(sys.argv[1], "exported.icm")
    with open(path, "rb") as f:
        header, tags, _ = icc_tools.parse_profile(f.read())
    failures = []
    if (header["class"], header["space"], header["pcs"]) != (b"scnr", b"RGB ", b"XYZ "):
        failures.append("header %r" % header)
    kind, lut = icc_tools.parse_element(tags[b"A2B0"])
    if lut["grid"] != 33:
        failures.append("a grid of %r nodes" % lut["grid"])
    result = subprocess.run(["transicc", "-n", "-t0", "-i" + path, "-o*Lab"], input="255 255 255\n",
                            capture_output=True, text=True, check=True)
    white = [float(v) for v in result.stdout.split()]
    if len(white) != 3 or abs(white[0] - 100) > 0.5 or abs(white[1]) > 0.5 or abs(white[2]) > 0.5:
        failures.append("RGB white gives L*a*b* %r" % white)
    for f in failures:
        print("FAIL:", f)
    print("white %r; %d failure(s)" % (white, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
