#!/usr/bin/env python3
"""The negative tool's guide as the build leaves it beside the module.

usage: negative_guide_check.py structure|ghostscript FILE

structure: a PDF whose cross-reference table points at its objects, whose
catalog names a page tree of one or two pages, and whose pages hold German
text about the tool. ghostscript: Ghostscript reads every page without a
complaint (exit 77, skipped, when Ghostscript is not installed).
"""
import re
import shutil
import subprocess
import sys

SKIPPED = 77


def check_structure(data):
    problems = []
    if not data.startswith(b'%PDF-1.'):
        problems.append('no PDF header')
    if not data.rstrip().endswith(b'%%EOF'):
        problems.append('no end-of-file marker')
    start = re.search(rb'startxref\s+(\d+)\s+%%EOF\s*$', data)
    if not start:
        return problems + ['no startxref']
    table = data[int(start.group(1)):]
    head = re.match(rb'xref\s+0 (\d+)\s+', table)
    if not head:
        return problems + ['startxref does not point at the cross-reference table']
    count = int(head.group(1))
    rows = table[head.end():head.end() + 20 * count]
    for n in range(1, count):
        row = rows[20 * n:20 * n + 20]
        offset = int(row[:10])
        if not data[offset:].startswith(b'%d 0 obj' % n):
            problems.append(f'object {n} is not at offset {offset}')
    trailer = re.search(rb'trailer\s*<<(.*?)>>', table, re.S)
    root = re.search(rb'/Root (\d+) 0 R', trailer.group(1)) if trailer else None
    if not root:
        return problems + ['no /Root in the trailer']
    pages = re.findall(rb'/Type /Pages /Kids \[[^\]]*\] /Count (\d+)', data)
    if len(pages) != 1 or int(pages[0]) not in (1, 2):
        problems.append(f'page tree counts {pages}')
    text = b' '.join(re.findall(rb'\(((?:[^()\\]|\\.)*)\) Tj', data)).decode('cp1252')
    for phrase in ('Das Negativ-Werkzeug', 'Expansion', '\u00dcbernehmen', 'Auto'):
        if phrase not in text:
            problems.append(f'the text lacks "{phrase}"')
    return problems


def check_ghostscript(path):
    gs = shutil.which('gs')
    if not gs:
        print('SKIPPED: Ghostscript (gs) is not installed')
        sys.exit(SKIPPED)
    done = subprocess.run([gs, '-q', '-dNOPAUSE', '-dBATCH', '-dSAFER', '-sDEVICE=nullpage', path],
                          capture_output=True, text=True, timeout=120)
    output = (done.stdout + done.stderr).strip()
    problems = [f'gs exited with {done.returncode}'] if done.returncode else []
    return problems + ([f'gs says: {output}'] if output else [])


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ('structure', 'ghostscript'):
        sys.exit(__doc__)
    path = sys.argv[2]
    try:
        with open(path, 'rb') as f:
            data = f.read()
    except OSError as error:
        print(f'FAIL: the guide is not where the module looks for it: {error}')
        sys.exit(1)
    problems = check_structure(data) if sys.argv[1] == 'structure' else check_ghostscript(path)
    for problem in problems:
        print(f'FAIL: {problem}')
    if problems:
        sys.exit(1)
    print(f'{sys.argv[1]}: {path} passed')


if __name__ == '__main__':
    main()
