#!/usr/bin/env python3
"""The hint line and a tooltip of the real palette under Wine, with the pointer moved by SendInput.

usage: hints_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The pointer rests on the palette's Prescan, Scan, Abbruch, Option, zoom and gradation buttons and on
the general page's scan-mode list: the main window's hint line shows each control's German hint.
Resting on Scan shows its tooltip with the same text. Scan then transfers as usual.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402

EXPECTED = [
    'hint over palette 1012: Starte den Prescan',
    'hint over palette 1017: Starte den Scan',
    'hint over palette 1018: Scan-Dialog verlassen',
    'hint over palette 1019: Voreinstellungen f\\xFCr Automatik, Color Managment, etc.',
    'hint over palette 1060: Zoom um in Ausschnitten genauere Details zu sehen',
    'hint over palette 1063: Gradations-Korrektur (z.B. Mitten-Helligkeit)',
    'hint over page 1031: Scanmodus: einzeln oder als Stapel, zum Host oder in Dateien',
    'tooltip over palette 1017: Starte den Scan',
    'images transferred: 1',
    'all answers as expected',
]


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_hints_')
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    if not problems:
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native', '--hints'])
        problems += [f'missing line: {w}' for w in EXPECTED if w not in lines]
        problems += [line for line in lines if line.startswith('notice:') or line.startswith('FAIL')]
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
