#!/usr/bin/env python3
"""The layering check itself: over a small tree of its own, each upward
include between layers that share a parent folder is reported, and a tree
without one passes."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")
LAYERS = ["foundation", "tone", "frames", "ui/shell", "ui/tone", "ui/frames", "ui/main"]

CASES = [
    # (file, its include, upward)
    ("tone/curve.cpp", "foundation/memory.h", False),
    ("ui/tone/tool.cpp", "tone/curve.h", False),
    ("ui/tone/tool.cpp", "ui/shell/hints.h", False),
    ("ui/frames/page.cpp", "ui/tone/tool.h", False),
    ("ui/main/palette.cpp", "ui/frames/page.h", False),
    ("tone/curve.cpp", "ui/tone/tool.h", True),          # an engine includes its own windows
    ("ui/tone/tool.cpp", "ui/main/palette.h", True),     # a window library includes the main window
    ("ui/tone/tool.cpp", "ui/frames/page.h", True),      # a window library includes a later one
    ("ui/shell/hints.cpp", "ui/main/palette.h", True),   # the shell includes a window library beside it
    ("ui/shell/hints.cpp", "ui/hints.h", True),          # a file of ui/ itself, which is no layer
    ("tone/curve.cpp", "frames/list.h", True),
]


def run(files):
    with tempfile.TemporaryDirectory() as top:
        for path, include in files:
            os.makedirs(os.path.join(top, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(top, path), "a") as out:
                out.write(f'#include "{include}"\n')
        os.makedirs(os.path.join(top, "ui", "main", "tests"), exist_ok=True)
        with open(os.path.join(top, "ui", "main", "tests", "main_test.cpp"), "w") as out:
            out.write('#include "twain/entry.h"\n')   # tests are not read
        return subprocess.run([sys.executable, CHECK, top] + LAYERS, capture_output=True, text=True)


def main():
    failures = 0
    clean = [(f, i) for f, i, upward in CASES if not upward]
    result = run(clean)
    if result.returncode != 0:
        print("a tree without upward includes failed:\n" + result.stdout)
        failures += 1
    for path, include, upward in CASES:
        if not upward:
            continue
        result = run(clean + [(path, include)])
        if result.returncode == 0 or f'"{include}"' not in result.stdout:
            print(f"{path} including {include} was not reported:\n{result.stdout}")
            failures += 1
    print(f"layering check: {len(CASES)} cases, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
