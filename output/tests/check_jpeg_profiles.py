"""Checks the profiles the JPEG writer test embedded (profiles_in_jpeg.txt: a
JPEG file and the generated profile it carries, one pair a line): exiftool
must extract the profile byte for byte from the file's APP2 markers, and
lcms2's jpgicc, where present, must convert the file with it.
    check_jpeg_profiles.py <folder>
Reports skipped (77) when exiftool is missing."""
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def check(jpeg, profile):
    failures = []
    extracted = subprocess.run(['exiftool', '-b', '-ICC_Profile', jpeg], capture_output=True).stdout
    want = open(profile, 'rb').read()
    if extracted != want:
        failures.append('%s: exiftool extracts %d profile bytes, not the %d of %s'
                        % (jpeg, len(extracted), len(want), profile))
    if shutil.which('jpgicc'):
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run(['jpgicc', jpeg, os.path.join(folder, 'converted.jpg')],
                                 capture_output=True, text=True)
        complaints = [line for line in run.stderr.splitlines() if 'rror' in line or 'arning' in line]
        if run.returncode != 0 or complaints:
            failures.append('%s: jpgicc: %s' % (jpeg, complaints or 'failed'))
    return failures


def main():
    if not shutil.which('exiftool'):
        print('exiftool is missing')
        sys.exit(SKIP)
    os.chdir(sys.argv[1])
    if not os.path.exists('profiles_in_jpeg.txt'):
        print('no JPEG files with profiles found')
        sys.exit(1)
    pairs = [line.split() for line in open('profiles_in_jpeg.txt') if line.strip()]
    failures = []
    for jpeg, profile in pairs:
        failures += check(jpeg, profile)
    for failure in failures:
        print(failure)
    print('%d JPEG profiles checked, %d problems' % (len(pairs), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
