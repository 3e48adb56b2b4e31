#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every file of our code names its licence in its first lines.

Walks the source tree (build trees, the git folder, Debian's packaging files and test data left
out) and prints every C++ source or header, CMake file, Python, shell or bash script whose first
five lines hold no "SPDX-License-Identifier: MIT"; exits 1 when there is one.

Usage: check-licence-headers.py SOURCE_DIR
"""
import os
import sys

CODE_SUFFIXES = (".cpp", ".h", ".h.in", ".cpp.in", ".py", ".sh", ".bash", ".cmake")
CODE_NAMES = ("CMakeLists.txt",)
SKIPPED_FOLDERS = {".git", "debian", "fuzz-corpus", "fixtures"}


def is_code(name):
    return name.endswith(CODE_SUFFIXES) or name in CODE_NAMES


def main():
    root = sys.argv[1]
    missing = []
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [
            sub for sub in subfolders
            if sub not in SKIPPED_FOLDERS and not sub.startswith("build")
        ]
        for name in names:
            if not is_code(name):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as file:
                head = "".join(file.readline() for _ in range(5))
            if "SPDX-License-Identifier: MIT" not in head:
                missing.append(os.path.relpath(path, root))
    for path in sorted(missing):
        print(f"{path}: no SPDX-License-Identifier line")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
