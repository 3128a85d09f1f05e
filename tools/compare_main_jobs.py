#!/usr/bin/env python3
"""Two runs of the main job's sample transfer (tools/transfer_sample.py --out)
left the same images: the received bitmap and memory-transfer image hold the
same pixels, read back by ImageMagick; the saved TIFF and JPEG decode to the
same pixels (ImageMagick, djpeg) and carry the same tags, as exiftool lists
them (but the file's own name, place and dates), and the same thumbnail.

usage: compare_main_jobs.py <folder of one run> <folder of the other>"""
import hashlib
import os
import subprocess
import sys

FILES = ['received.bmp', 'received.ppm', 'saved.tif', 'saved.jpg']
# exiftool's groups of the file system and of exiftool itself, not of the image.
NOT_THE_IMAGE = ('[System]', '[ExifTool]')


def pixels(path):
    if path.endswith('.jpg'):
        return subprocess.run(['djpeg', '-pnm', path], capture_output=True, check=True).stdout
    return subprocess.run(['convert', path, '-depth', '8', 'ppm:-'], capture_output=True, check=True).stdout


def tags(path):
    listed = subprocess.run(['exiftool', '-a', '-G1', '-s', path], capture_output=True, text=True,
                            check=True).stdout.splitlines()
    # exiftool lists the embedded thumbnail by its size only: its bytes too.
    thumbnail = subprocess.run(['exiftool', '-b', '-PhotoshopBGRThumbnail', path], capture_output=True,
                               check=True).stdout
    return [line for line in listed if not line.startswith(NOT_THE_IMAGE)] + [f'thumbnail: {len(thumbnail)} bytes, sha1 {hashlib.sha1(thumbnail).hexdigest()}']


def differences(one, other, name):
    found = []
    a, b = os.path.join(one, name), os.path.join(other, name)
    missing = [path for path in (a, b) if not os.path.exists(path)]
    if missing:
        return [f'{path} is missing' for path in missing]
    if pixels(a) != pixels(b):
        found.append(f'{name}: the pixels differ')
    if name.startswith('saved'):
        tags_a, tags_b = tags(a), tags(b)
        found += [f'{name}: only in {one}: {line}' for line in tags_a if line not in tags_b]
        found += [f'{name}: only in {other}: {line}' for line in tags_b if line not in tags_a]
    return found


def main():
    one, other = sys.argv[1:3]
    found = []
    for name in FILES:
        problems = differences(one, other, name)
        print(('FAIL ' + '\nFAIL '.join(problems)) if problems else f'{name}: the same')
        found += problems
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
