#!/usr/bin/env python3
"""The frame page's settings list under Wine: ten settings stored, two deleted.

The host picks "Speichern" of the frame page's settings list (1034) ten
times; each time the source asks for a name and the host takes the offered
one, so the application store holds ten "Set1" records. Then it picks
"Löschen...": the clean-up dialog lists them in store order, as the combo
does ("Setting_10" last, where a sorted list would put it second); the host
selects the first two entries and presses "Löschen" and "Beenden", and
finally Cancel. The independent store reader then finds the store sound and
exactly the other eight records left.

usage: settings_cleanup_session.py <wine runner or ""> <bin folder> [--keep FOLDER]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'tools'))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'foundation', 'tests'))
from record_store_reader import read_store  # noqa: E402
from seeded_session import finish, prepare, run, session_arguments  # noqa: E402

APP_STORE = 'QBApp (RazoZUR).prf'
FRAME_RECORD_SIZE = 2080


def settings_records(prefs):
    """(names of the "Set1" records in store order, the reader's problems)."""
    records, problems = read_store(os.path.join(prefs, APP_STORE))
    found = [r for r in records if r['type'] == b'Set1']
    for record in found:
        if len(record['data']) != FRAME_RECORD_SIZE or record['id'] < 128:
            problems.append(f'record {record["name"]!r}: id {record["id"]}, {len(record["data"])} bytes')
    return [r['name'].decode('cp1252') for r in found], problems


def main():
    runner, bin_folder, folder, kept = session_arguments('zir_settings_')
    problems = [] if prepare(folder, bin_folder, runner, frames=1) else ['seeding failed']
    prefs = os.path.join(folder, 'Quillbrook', 'Prefs')
    if not problems:
        saves = ['--settings-item', 'Speichern'] * 10
        ok, lines = run(runner, folder, ['twainhost.exe', 'QB ZIR.ds', '--cancel', *saves,
                                         '--clean-up', '2', '--settings-item', 'L\\xF6schen'])
        if not ok:
            problems.append('the host failed')
        shown = [line for line in lines if line.startswith('clean-up entries shown:')]
        stored = [f'Setting_{n}' for n in range(1, 11)]
        if shown != ['clean-up entries shown: ' + ' '.join(f'"{name}"' for name in stored)]:
            problems.append('the clean-up dialog listed: ' + (' | '.join(shown) or 'nothing'))
        if 'clean-up entries after L\\xF6schen: ' + ' '.join(f'"{name}"' for name in stored[2:]) not in lines:
            problems.append('the list does not keep the other eight entries after "Löschen"')
        if 'clean-up L\\xF6schen disabled' not in lines:
            problems.append('"Löschen" stays enabled with nothing selected')
        names, store_problems = settings_records(prefs)
        problems += ['store: ' + p for p in store_problems]
        print('settings records stored:', names)
        if names != stored[2:]:
            problems.append(f'the store holds {names}, not the other eight settings')
    finish(problems, folder, kept)


if __name__ == '__main__':
    main()
