#!/usr/bin/env python3
"""The trusted decode of the peers' JPEG test images for the data source's
JPEG reader: djpeg of the library build the reader chooses (the 8-bit build,
the 12-bit one where the 8-bit build refuses the precision), with the reader's
floating-point DCT.

Run in the folder of the photo library's peer images (peer_images.py); for
every "jpeg" file of its peer_cases.txt writes <file>.djpeg.pnm, or nothing
when neither build decodes it. Without peer images it does nothing.

usage: peer_jpeg_references.py <djpeg8> <djpeg12> [runner...]"""
import os
import subprocess
import sys


def main():
    djpeg8, djpeg12 = sys.argv[1:3]
    runner = sys.argv[3:]
    if not os.path.exists('peer_cases.txt'):
        return
    count = 0
    for line in open('peer_cases.txt'):
        fields = line.split()
        if len(fields) < 2 or fields[0] != 'jpeg':
            continue
        name = fields[1]
        out = name + '.djpeg.pnm'
        if os.path.exists(out):
            os.remove(out)
        for djpeg in (djpeg8, djpeg12):
            done = subprocess.run(runner + [djpeg, '-dct', 'float', '-pnm', '-outfile', out, name],
                                  capture_output=True)
            if done.returncode == 0 and os.path.exists(out) and os.path.getsize(out) > 0:
                count += 1
                break
            if os.path.exists(out):
                os.remove(out)
    print('%d JPEG references written' % count)


if __name__ == '__main__':
    main()
