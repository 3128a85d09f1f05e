#!/usr/bin/env python3
"""A frame of more than 10,000,000 pixels written to a TIFF file through the
built data source under Wine: the file carries the reduced preview as its
second directory and the thumbnail resource (1033) among its Photoshop
resources. tiffdump lists both directories, tiffinfo, tiffdump and vips warn
about nothing, and djpeg decodes the thumbnail to its stated size.

usage: large_frame_file_case.py <wine runner or ""> <bin folder> [--keep FOLDER]
Exit 77 (skipped) when a tool is missing."""
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools'))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'readers', 'tests'))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'ui', 'main', 'tests'))
from seeded_session import finish, session_arguments  # noqa: E402
from live_pane_session import HEIGHT, WIDTH, prepare_large  # noqa: E402
from check_tiff_outputs import read_ifd  # noqa: E402
from file_format_cases import save  # noqa: E402
from tiff_tool_warnings import tiff_warnings  # noqa: E402

SKIP = 77
THUMBNAIL = 1033


def resources(data, at, size):
    """{id: data} of the Photoshop resource blocks at `at`."""
    found, end = {}, at + size
    while at + 12 <= end and data[at:at + 4] == b'8BIM':
        rid = struct.unpack_from('>H', data, at + 4)[0]
        at += 6 + (data[at + 6] + 2) // 2 * 2
        length = struct.unpack_from('>I', data, at)[0]
        found[rid] = data[at + 4:at + 4 + length]
        at += 4 + (length + 1) // 2 * 2
    return found


def check_file(path):
    problems = [p for p in tiff_warnings(path)[0]]
    dump = subprocess.run(['tiffdump', path], capture_output=True, text=True).stdout
    if dump.count('Directory ') != 2:
        problems.append('tiffdump lists %d directories, not the image and its preview' % dump.count('Directory '))
    data = open(path, 'rb').read()
    tags, next_ifd = read_ifd(data, 8)
    if (tags.get(256, (0, 0, 0))[2], tags.get(257, (0, 0, 0))[2]) != (WIDTH, HEIGHT):
        problems.append('the image is not %dx%d' % (WIDTH, HEIGHT))
    if next_ifd == 0:
        return problems + ['no preview directory']
    preview, _ = read_ifd(data, next_ifd)
    if preview.get(254, (0, 0, 0))[2] != 1:
        problems.append('the second directory is no reduced image')
    if 34377 not in tags:
        return problems + ['no Photoshop resources']
    _, count, offset = tags[34377]
    thumbnail = resources(data, offset, count).get(THUMBNAIL)
    if not thumbnail:
        return problems + ['no thumbnail resource']
    width, height = struct.unpack_from('>II', thumbnail, 4)
    folder = os.path.dirname(path)
    jpeg = os.path.join(folder, 'thumbnail.jpg')
    with open(jpeg, 'wb') as f:
        f.write(thumbnail[28:])
    decoded = subprocess.run(['djpeg', '-pnm', jpeg], capture_output=True)
    header = decoded.stdout.split(b'\n', 2)
    if decoded.returncode != 0 or len(header) < 2 or header[1].split() != [b'%d' % width, b'%d' % height]:
        problems.append('djpeg does not decode a %dx%d thumbnail: %s' % (width, height, decoded.stderr[:200]))
    return problems


def main():
    for tool in ('tiffdump', 'tiffinfo', 'djpeg'):
        if not shutil.which(tool):
            print('SKIPPED: %s is missing' % tool)
            return SKIP
    runner, bin_folder, folder, kept = session_arguments('zir_large_')
    problems = prepare_large(folder, bin_folder, runner)
    if not problems:
        out = os.path.join(folder, 'out')
        os.makedirs(out, exist_ok=True)
        path = os.path.join(out, 'large.tif')
        problems += save(runner, folder, path, 'TIFF')
        problems += check_file(path) if os.path.exists(path) else ['large.tif not written']
    finish(problems, folder, kept)


if __name__ == '__main__':
    sys.exit(main())
