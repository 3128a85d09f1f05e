#!/usr/bin/env python3
"""The hint line and a tooltip of the real palette under Wine, with the pointer moved by SendInput.

usage: hints_session.py <wine runner or ""> <bin folder> [--keep FOLDER]

The pointer rests on the palette's Prescan, Scan, Abbruch, Option, zoom and gradation buttons and on
the general page's scan-mode list: the main window's hint line shows each control's German hint.
Resting on Scan shows its tooltip with the same text. The same over the main window's tool strip and,
in the options dialog that Option opens, over its general page's colour-model list and its OK
button. Scan then transfers as usual.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools'))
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
    'hint over tool strip 1201: Hilfe-Datei \\xF6ffnen',
    'hint over tool strip 1220: Aktuelles Bild neu \\xF6ffnen und Prescan starten',
    'hint over tool strip 1223: Aktuellen Rahmen l\\xF6schen (den letzten mit allen Previews)',
    'tooltip over tool strip 1201: Hilfe-Datei \\xF6ffnen',
    'hint over options page 1120: Farbmodell der Werkzeuge: RGB oder CMY',
    'tooltip over options page 1120: Farbmodell der Werkzeuge: RGB oder CMY',
    'tooltip over options 1: Voreinstellungen \\xFCbernehmen und Dialog schlie\\xDFen',
    'images transferred: 1',
    'all answers as expected',
]


def common_controls_show_tooltips(lines):
    """True when the reported common-controls version is 4.70 or newer (a newer major always is)."""
    for line in lines:
        if line.startswith('common controls '):
            major, minor = (int(part) for part in line.split()[-1].split('.'))
            return (major, minor) >= (4, 70)
    return True


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_hints_')
    problems = [] if prepare(folder, bin_folder, runner, channels=3, frames=1) else ['seeding failed']
    if not problems:
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--transfer', 'native', '--hints'])
        expected = EXPECTED
        if not common_controls_show_tooltips(lines):
            print('the common controls are older than 4.70 here: the source shows no tooltips, '
                  'only the hint line is checked')
            expected = [w for w in EXPECTED if not w.startswith('tooltip over')]
        problems += [f'missing line: {w}' for w in expected if w not in lines]
        problems += [line for line in lines if line.startswith('notice:') or line.startswith('FAIL')]
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
