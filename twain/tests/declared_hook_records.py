#!/usr/bin/env python3
"""Writes the list of every hook record the data source's headers declare.

Usage: declared_hook_records.py SOURCE_DIR OUTPUT LAYER...

A library that declares a hook gives a view of its record beside the
declaration (`HookRecordView NameHookRecord();`). This reads those lines in
every header of the layers (tests and benchmarks aside) and writes a source
that includes each header and lists each view, so that the module-attach test
checks every hook declared, without a list kept by hand.
"""
import os
import re
import sys

DECLARATION = re.compile(r"^HookRecordView\s+(\w+)\(\);", re.MULTILINE)
NOT_LIBRARY = {"tests", "bench"}


def declarations(top, layers):
    found = []
    for layer in layers:
        for root, dirs, files in os.walk(os.path.join(top, layer)):
            relative = os.path.relpath(root, top).replace(os.sep, "/")
            dirs[:] = sorted(d for d in dirs if d not in NOT_LIBRARY and f"{relative}/{d}" not in layers)
            for name in sorted(files):
                if name.endswith(".h"):
                    with open(os.path.join(root, name), encoding="latin-1") as text:
                        for view in DECLARATION.findall(text.read()):
                            found.append((f"{relative}/{name}", view))
    return found


def main():
    top, output, layers = sys.argv[1], sys.argv[2], sys.argv[3:]
    found = declarations(top, layers)
    lines = ["// Written by declared_hook_records.py from the headers' declarations.",
             '#include "twain/tests/declared_hook_records.h"', ""]
    lines += sorted({f'#include "{header}"' for header, _ in found})
    lines += ["", "const DeclaredHookRecord kDeclaredHookRecords[] = {"]
    lines += [f'    {{"{header}", {view}}},' for header, view in found]
    lines += ["};", f"const size_t kDeclaredHookRecordCount = {len(found)};", ""]
    text = "\n".join(lines)
    if not os.path.exists(output) or open(output).read() != text:
        with open(output, "w") as out:
            out.write(text)
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
