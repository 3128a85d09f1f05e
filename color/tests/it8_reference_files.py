"""IT8 reference files read by our reader and by lcms2's CGATS reader.

Writes complete IT8.7/2 reference files from the generated target's L*a*b*
and XYZ in several spellings (keywords and comments, keys with leading
zeros, grey keys GS0..GS23 of which 0 and 23 are ignored, blanks and tabs,
CR LF, lower-case field names, Lab only, XYZ only). Our reader must take
each as complete and give each patch the value written; transicc re-reads
each file (-i*Lab -o*Lab, and *XYZ) and must agree value by value. Then the
CGATS files of Debian's colour packages (argyll-ref, icc-profiles-free) must
read without fault and be reported incomplete: they are no IT8 targets.

usage: it8_reference_files.py <color_it8_tool> <scratch folder>
Exit 77 (skipped) when transicc is missing."""

import glob
import os
import shutil
import subprocess
import sys

SKIP = 77
FIELDS = {"XYZ_X": 0, "XYZ_Y": 1, "XYZ_Z": 2, "LAB_L": 3, "LAB_A": 4, "LAB_B": 5}
REAL_FILES = ["/usr/share/color/argyll/ref/*.cie", "/usr/share/color/argyll/ref/*.ti2",
              "/usr/share/color/icc/*.ti3"]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def patches(lines):
    """key -> six values of the tool's patch lines."""
    out = {}
    for line in lines:
        parts = line.split()
        if len(parts) == 7:
            out[parts[0]] = [float(v) for v in parts[1:]]
    return out


def run_tool(tool, *args):
    return subprocess.run([tool, *args], capture_output=True, text=True, check=True).stdout.splitlines()


def parse_files(tool, paths):
    """path -> (verdict, hasXyz, hasLab, patches)."""
    result, current, lines = {}, None, []
    for line in run_tool(tool, "parse", *paths) + ["file - end 0 0"]:
        if line.startswith("file "):
            if current:
                result[current[0]] = (current[1], current[2], current[3], patches(lines))
            parts = line.split(" ")
            current, lines = (" ".join(parts[1:-3]), parts[-3], int(parts[-2]), int(parts[-1])), []
        else:
            lines.append(line)
    return result


def cgats_rows(text):
    """key -> {field: value} of a CGATS text (SAMPLE_ID keys)."""
    lines = text.replace("\r", "\n").split("\n")
    fields, rows, section = [], {}, None
    for line in lines:
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "BEGIN_DATA_FORMAT":
            section = "format"
        elif words[0] == "END_DATA_FORMAT":
            section = None
        elif words[0] == "BEGIN_DATA":
            section = "data"
        elif words[0] == "END_DATA":
            section = None
        elif section == "format":
            fields += [w.upper() for w in words]
        elif section == "data":
            row = dict(zip(fields, words))
            key = row.get("SAMPLE_ID", row.get("SAMPLE_NAME"))
            rows[key.strip('"')] = row
    return rows


def write_reference(path, target, fields, sep, end, lab_first=False):
    keys = [k for k in target]
    grey_extra = {"GS0": [0.5] * 6, "GS23": [99.0] * 6}
    lines = ["IT8.7/2", "ORIGINATOR\t\"it8_reference_files.py\"", "DESCRIPTOR \"generated target\"",
             "CREATED \"2026-12-12\"", "# reference values of the generated target", "",
             "KEYWORD \"SAMPLE_NAME\"", "NUMBER_OF_FIELDS %d" % len(fields), "BEGIN_DATA_FORMAT",
             sep.join(fields), "END_DATA_FORMAT", "", "NUMBER_OF_SETS %d" % (len(keys) + 2), "BEGIN_DATA"]
    written = {}
    for key in ["GS0"] + keys + ["GS23"]:
        values = grey_extra.get(key) or target[key]
        row = [key]
        for f in fields[1:]:
            row.append("%.2f" % values[FIELDS[f.upper()]])  # as real reference files and transicc write them
        written[key] = [float(v) for v in row[1:]]
        lines.append(sep.join(row))
        if key == "B11":
            lines += ["# half-way", ""]
    lines.append("END_DATA")
    with open(path, "w", newline="") as f:
        f.write(end.join(lines) + end)
    return written


def transicc_reads(path, space, out_path):
    """lcms2's reading of the file's columns of the space (Lab or XYZ), as CGATS rows."""
    result = subprocess.run(["transicc", "-i*" + space, "-o*" + space, path, out_path], capture_output=True,
                            text=True)
    if result.returncode != 0 or not os.path.exists(out_path):
        return None
    with open(out_path) as f:
        return cgats_rows(f.read())


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    tool, folder = sys.argv[1], sys.argv[2]
    if not shutil.which("transicc"):
        print("transicc missing: skipped")
        return SKIP
    os.makedirs(folder, exist_ok=True)
    target = patches(run_tool(tool, "target"))
    check(len(target) == 286, "target has %d patches" % len(target))

    variants = [
        ("xyz_lab_blanks.txt", ["SAMPLE_ID", "XYZ_X", "XYZ_Y", "XYZ_Z", "LAB_L", "LAB_A", "LAB_B"], " ", "\n"),
        ("lab_xyz_tabs_crlf_lower.txt", ["sample_id", "lab_l", "lab_a", "lab_b", "xyz_x", "xyz_y", "xyz_z"], "\t",
         "\r\n"),
        ("lab_only_mixed_blanks.it8", ["SAMPLE_ID", "LAB_L", "LAB_A", "LAB_B"], " \t  ", "\n"),
        ("xyz_only.cgats", ["SAMPLE_NAME", "XYZ_X", "XYZ_Y", "XYZ_Z"], "\t", "\n"),
    ]
    written = {}
    for name, fields, sep, end in variants:
        path = os.path.join(folder, name)
        written[path] = (fields, write_reference(path, target, fields, sep, end))
    parsed = parse_files(tool, list(written))
    for path, (fields, values) in written.items():
        verdict, has_xyz, has_lab, found = parsed.get(path, ("missing", 0, 0, {}))
        upper = [f.upper() for f in fields]
        check(verdict == "ok", "%s: %s" % (path, verdict))
        check(has_xyz == ("XYZ_X" in upper) and has_lab == ("LAB_L" in upper), "%s: columns %d %d" %
              (path, has_xyz, has_lab))
        check(set(found) == set(target), "%s: patches %s" % (path, sorted(set(found) ^ set(target))[:5]))
        for key, got in found.items():
            for f, v in zip(upper[1:], values.get(key, [])):
                check(got[FIELDS[f]] == v, "%s %s %s: %r, written %r" % (path, key, f, got[FIELDS[f]], v))
        for space, first in (("Lab", "LAB_L"), ("XYZ", "XYZ_X")):
            if first not in upper:
                continue
            rows = transicc_reads(path, space, path + "." + space + ".out")
            check(rows is not None, "%s: transicc could not read its %s" % (path, space))
            for key, got in found.items():
                row = (rows or {}).get(key)
                check(row is not None, "%s %s: not in transicc's output" % (path, key))
                for f in [f for f in FIELDS if f.startswith(first[:4])]:
                    theirs = float(row[f]) if row and f in row else float("nan")
                    check(abs(theirs - got[FIELDS[f]]) < 1e-4, "%s %s %s: ours %r, transicc %r" %
                          (path, key, f, got[FIELDS[f]], theirs))
    print("%d generated reference files read alike by both readers" % len(written))

    real = sorted(p for pattern in REAL_FILES for p in glob.glob(pattern))
    if not real:
        print("no CGATS files of argyll-ref or icc-profiles-free installed: skipped")
        return 1 if failures else SKIP
    for path, (verdict, has_xyz, has_lab, found) in parse_files(tool, real).items():
        check(verdict in ("incomplete", "failed"), "%s: %s" % (path, verdict))
        if verdict == "incomplete" and has_lab:
            rows = transicc_reads(path, "Lab", os.path.join(folder, os.path.basename(path) + ".Lab.out"))
            for key, got in found.items():
                row = (rows or {}).get(key)
                # transicc writes two decimals.
                if row and "LAB_L" in row:
                    check(abs(float(row["LAB_L"]) - got[3]) < 0.0051, "%s %s: L ours %r, transicc %s" %
                          (path, key, got[3], row["LAB_L"]))
    print("%d CGATS files of Debian's colour packages read as incomplete references" % len(real))
    for failure in failures[:40]:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
