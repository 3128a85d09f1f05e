#!/usr/bin/env python3
"""The job manager through the built data source under Wine: the test host
enables the source, prescans, opens the job manager by typing Ctrl+J on the main window
and again on the palette, adds the five seeded frames with the icon button and
presses "Starten", then closes the source, which offers the job for saving.
The five TIFF files must hold the generator's samples exactly (numpy), and
every row must show the written mark.

usage: job_manager_module_case.py <wine runner or ""> <bin folder> [--keep FOLDER]
"""
import glob
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from seeded_session import HEIGHT, WIDTH, finish, prepare, run, sample, session_arguments  # noqa: E402
import transfer_expect  # noqa: E402

FRAMES = 5


def check_file(path, rows):
    width, height, spp, bits, samples = transfer_expect.read_tiff(path)
    if (width, height, spp, bits) != (WIDTH, rows, 1, 8):
        return ['%s: %dx%d, %d samples of %d bits; wanted %dx%d grey 8-bit' % (os.path.basename(path), width, height,
                                                                              spp, bits, WIDTH, rows)]
    wanted = np.array([[sample(x, y) for x in range(WIDTH)] for y in range(rows)]).reshape(-1)
    if not np.array_equal(wanted, np.asarray(samples).astype(np.int64)):
        return ['%s: the samples differ from the image' % os.path.basename(path)]
    return []


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_job_manager_')
    if not prepare(folder, bin_folder, runner, frames=FRAMES):
        finish(['seeding failed'], folder, kept)
    ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--job-manager', '--prescan'])
    problems = [] if ok else ['the host failed']
    wanted = ['Ctrl+J on the main window: job manager open', 'job manager closed: yes',
              'Ctrl+J on the palette: job manager open', 'job rows: %d' % FRAMES,
              'rows marked written: %d' % FRAMES, 'all answers as expected']
    problems += ['missing line: ' + line for line in wanted if line not in lines]
    problems += ['unexpected message box: ' + line for line in lines if line.startswith('notice:')]
    # Closing the source offers the modified job for saving first.
    if not any(line == 'question answered No: Job-Manager' for line in lines):
        problems.append('no save question for the modified job when the source closed')
    written = sorted(glob.glob(os.path.join(folder, '*.tif')))
    written = [path for path in written if os.path.basename(path) != 'sample.tif']
    if len(written) != FRAMES:
        problems.append('files written: %s' % [os.path.basename(p) for p in written])
    # The frames were added in list order; frame i covers HEIGHT - 4i rows.
    heights = sorted(HEIGHT - 4 * i for i in range(FRAMES))
    for path in written:
        rows = transfer_expect.read_tiff(path)[1]
        if rows not in heights:
            problems.append('%s: %d rows' % (os.path.basename(path), rows))
            continue
        heights.remove(rows)
        problems += check_file(path, rows)
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
