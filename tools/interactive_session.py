#!/usr/bin/env python3
"""The data source's window handed to the person at the screen, over an image of their choice.

usage: interactive_session.py <wine runner or ""> <bin folder> IMAGE OUT_FOLDER

In OUT_FOLDER (emptied first) it puts the module, the test host and the
recording source manager, with an empty settings folder, so that the source asks
for its image: the host gives it IMAGE and then leaves the window alone until
the person presses Scan (the images are taken by native transfer,
OUT_FOLDER/received.bmp, then -2, -3... for a batch) or closes the window. The
host's report ends with how many images came.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from seeded_session import prepare  # noqa: E402


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    runner = os.path.abspath(sys.argv[1]) if sys.argv[1] else ''
    image, folder = os.path.abspath(sys.argv[3]), os.path.abspath(sys.argv[4])
    if not os.path.isfile(image):
        sys.exit(f'no image file {image}')
    shutil.rmtree(folder, ignore_errors=True)
    if not prepare(folder, sys.argv[2], runner, seed=False):
        sys.exit('the session folder could not be prepared')
    # The generated sample is not the person's image.
    os.remove(os.path.join(folder, 'sample.tif'))
    print('The source\'s window opens over', image, '- press Scan to take the image, or close the window.')
    done = subprocess.run(([runner] if runner else []) + ['twainhost.exe', 'QB ZIR.ds', '--interactive', '--choose',
                                                          image, '--out', 'received.bmp'], cwd=folder)
    received = [name for name in sorted(os.listdir(folder)) if name.startswith('received')]
    for name in received:
        print('received image:', os.path.join(folder, name))
    sys.exit(done.returncode)


if __name__ == '__main__':
    main()
