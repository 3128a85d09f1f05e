"""What libtiff's tiffinfo and tiffdump, and vips where it is installed, say
against a TIFF file: every warning or error line, and a line for a tool that
fails. A file the writers make must draw none."""
import os
import shutil
import subprocess
import tempfile

MARKS = ('Warning', 'warning', 'Error', 'error', 'Null count')


def _complaints(tool, command):
    run = subprocess.run(command, capture_output=True, text=True)
    lines = ['%s: %s' % (tool, line) for line in run.stderr.splitlines() if line.strip()]
    lines += ['%s: %s' % (tool, line) for line in run.stdout.splitlines() if any(m in line for m in MARKS)]
    if run.returncode != 0:
        lines.append('%s failed (%d)' % (tool, run.returncode))
    return lines, run.stdout


def tiff_warnings(path):
    """(complaints, tiffinfo's output) for the file at `path`."""
    problems, info = _complaints('tiffinfo', ['tiffinfo', path])
    problems += _complaints('tiffdump', ['tiffdump', path])[0]
    if shutil.which('vips'):
        with tempfile.TemporaryDirectory() as folder:
            problems += _complaints('vips copy', ['vips', 'copy', path, os.path.join(folder, 'copy.v')])[0]
    return problems, info
