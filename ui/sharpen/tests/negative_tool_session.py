#!/usr/bin/env python3
"""The negative tool in the product under Wine, over a seeded folder.

usage: negative_tool_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

After a prescan, "Negativ" is chosen in the real palette and the tool window that opens is expanded
with a click. A 48-bit image shows the expansion page's two colour wheels; a 24-bit one shows none.
The expanded window is kept as negative_48.bmp and negative_24.bmp in the folder.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_negative_')
    problems = []
    for bits, wheels in ((16, 'shown'), (8, 'hidden')):
        step = f'{3 * bits}-bit'
        run_folder = os.path.join(folder, step)
        if not prepare(run_folder, bin_folder, runner, channels=3, image_bits=bits, frame_bits=bits):
            problems.append(f'{step}: seeding failed')
            continue
        snapshot = os.path.join(run_folder, f'negative_{3 * bits}.bmp')
        _, lines = run(runner, run_folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'memory', '--prescan',
                                            '--negative', snapshot])
        wanted = ['negative tool: shown', f'negative tool: expanded, both wheels {wheels}']
        problems += [f'{step}: missing line: {w}' for w in wanted if w not in lines]
        problems += [f'{step}: {line}' for line in lines if line.startswith('FAIL')]
        if not os.path.exists(snapshot):
            problems.append(f'{step}: no snapshot of the tool')
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
