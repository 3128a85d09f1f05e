#!/usr/bin/env python3
"""The guided palette under Wine, worked with the mouse over a seeded folder.

usage: guided_palette_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The palette opens at start beside the floating palette; a click on the tool strip's button 1217
closes it and another opens it again. Its Option dialog keeps only steps 1 and 11:
two step buttons remain and the palette is shorter. Start then Stop leaves it idle and no step runs.
Start again: the prescan step asks for an image (the host answers with the sample), and after it the
scan step announces the image, which the host takes. After MSG_DISABLEDS the application store holds
"sPlt" (id 128, "TaskRoute_Preferences", 24 bytes) with only steps 1 and 11 used, read back by the
independent store reader.
"""
import glob
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools'))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'foundation', 'tests'))
from record_store_reader import read_store  # noqa: E402
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402

EXPECTED_LINES = [
    'guided palette: tool strip button closes it, then opens it',
    'guided setup: steps used: 1 11',
    'guided palette: 2 step buttons, shorter',
    'guided Start then Stop: running, then idle, no step ran',
    'guided scan step announced the image',
    'images transferred: 1',
    'all answers as expected',
]


def stored_prefs(folder):
    """The "sPlt" records of every store under the folder: (id, name, data)."""
    found, problems = [], []
    for path in glob.glob(os.path.join(folder, '**', '*.prf'), recursive=True):
        records, store_problems = read_store(path)
        problems += [f'{os.path.basename(path)}: {p}' for p in store_problems]
        found += [(r['id'], r['name'], r['data']) for r in records if r['type'] == b'sPlt']
    return found, problems


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_guided_')
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    if not problems:
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native',
                                         '--guided', os.path.join(folder, 'sample.tif')])
        problems += [f'missing line: {w}' for w in EXPECTED_LINES if w not in lines]
        problems += [line for line in lines if line.startswith('notice:') or line.startswith('FAIL')]
        shown = [line for line in lines if line.startswith('guided palette: shown')]
        if not shown or not shown[0].endswith('beside the floating palette'):
            problems.append(f'at start: {shown}')
        if not any(line.startswith('open-image: ') for line in lines):
            problems.append('the prescan step asked for no image')

        records, store_problems = stored_prefs(folder)
        problems += store_problems
        if len(records) != 1:
            problems.append(f'"sPlt" records: {len(records)}, wanted 1')
        else:
            rid, name, data = records[0]
            if rid != 128 or name != b'TaskRoute_Preferences' or len(data) != 24:
                problems.append(f'"sPlt": id {rid}, name {name}, {len(data)} bytes')
            else:
                version, _step = struct.unpack_from('<II', data, 0)
                used = list(data[10:21])
                if version != 1 or used != [1] + [0] * 9 + [1] or data[8] != 1:
                    problems.append(f'"sPlt": version {version}, open at start {data[8]}, used {used}')
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
