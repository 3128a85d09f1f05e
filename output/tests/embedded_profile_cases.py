#!/usr/bin/env python3
"""A frame scanned with ICC colour management and an RGB output profile, saved
through the built data source under Wine as TIFF, JPEG or EPSF: the file
embeds the chosen output profile, byte for byte as exiftool extracts it, and
lcms2's tificc or jpgicc converts the file with it without complaint.

usage: embedded_profile_cases.py <wine runner> <bin folder> tiff|jpeg|epsf [--keep FOLDER]
Exit 77 (skipped) when a tool is missing."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools'))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'color', 'tests'))
from seeded_session import prepare  # noqa: E402
from file_format_cases import save  # noqa: E402
import icc_tools  # noqa: E402

SKIP = 77
# name: save-as type, file name, lcms2's converter of the format (none for EPSF)
CASES = {
    'tiff': ('TIFF', 'saved.tif', 'tificc'),
    'jpeg': ('JPEG', 'saved.jpg', 'jpgicc'),
    'epsf': ('EPSF', 'saved.eps', None),
}
PRIMARIES = ((0.4361, 0.2225, 0.0139), (0.3851, 0.7169, 0.0971), (0.1431, 0.0606, 0.7141))
WIDE = ((0.6, 0.3, 0.02), (0.25, 0.65, 0.1), (0.11, 0.05, 0.7))


def write_profiles(folder):
    """Scanner (gamma 1.8), internal (other primaries) and output (gamma 2.2) profiles; their paths."""
    made = [('scanner.icc', icc_tools.matrix_trc_profile('Scanner', [461], PRIMARIES)),
            ('internal.icc', icc_tools.matrix_trc_profile('Intern', [563], WIDE)),
            ('output.icc', icc_tools.matrix_trc_profile('Ausgabe', [563], PRIMARIES))]
    paths = []
    for name, data in made:
        paths.append(os.path.join(folder, name))
        with open(paths[-1], 'wb') as f:
            f.write(data)
    return paths


def check_case(runner, bin_folder, case, folder):
    type_name, name, converter = CASES[case]
    profiles = write_profiles(folder)
    if not prepare(folder, bin_folder, runner, channels=3, profiles=profiles):
        return ['seeding failed']
    out = os.path.join(folder, 'out')
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, name)
    problems = save(runner, folder, path, type_name)
    if not os.path.exists(path):
        return problems + ['%s not written' % name]
    extracted = subprocess.run(['exiftool', '-b', '-ICC_Profile', path], capture_output=True).stdout
    wanted = open(profiles[2], 'rb').read()
    if extracted != wanted:
        problems.append('exiftool extracts %d profile bytes, not the %d of the output profile'
                        % (len(extracted), len(wanted)))
    if converter:
        run = subprocess.run([converter, path, os.path.join(out, 'converted' + name[-4:])], capture_output=True,
                             text=True)
        # The converters print their banner on stderr; a complaint names an error or a warning.
        complaints = [line for line in run.stderr.splitlines() if 'rror' in line or 'arning' in line]
        if run.returncode != 0 or complaints:
            problems.append('%s: %s' % (converter, complaints or 'failed'))
    return problems


def main():
    runner, bin_folder, case = sys.argv[1:4]
    keep = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == '--keep' else None
    for tool in ('exiftool', CASES[case][2]):
        if tool and not shutil.which(tool):
            print('SKIPPED: %s is missing' % tool)
            return SKIP
    runner = os.path.abspath(runner) if runner else ''
    folder = os.path.abspath(keep) if keep else tempfile.mkdtemp(prefix='zir_profiles_')
    try:
        problems = check_case(runner, bin_folder, case, folder)
    finally:
        if not keep:
            shutil.rmtree(folder, ignore_errors=True)
    for problem in problems:
        print('FAIL', problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
