#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every path the README names is in the tree, and every stripewell-cli command it shows parses.

Usage: readme_test.py README REPOSITORY STRIPEWELL_CLI

A path is a code span holding a "/" (a folder is named with its last "/"); a header such as
`encoding/MakeBarCode.h` may be named as it is included, under one of the layers' include roots. What the build makes
(build/, build-fuzz/, build-package/, libexec/) and names with placeholders (<folder>) are left
out. A file named alone (`Export.cpp`) is somewhere in the tree. A command is a code span or an
indented line that starts with stripewell-cli, run in a scratch folder: a usage error (exit 64)
is a command that does not parse.
"""

import os
import re
import shlex
import subprocess
import sys
import tempfile

MADE_BY_THE_BUILD = ("build/", "build-fuzz/", "build-package/", "libexec/", "/")
INCLUDE_ROOTS = ("", "core/", "adapters/", "gui/", "programs/", "tools/")
SKIPPED_FOLDERS = {".git", "node_modules"}
FILE_NAME = re.compile(r"^[\w.-]+\.(cpp|h|py|sh|json|md|txt|cmake)$")


def spans(text):
    return re.findall(r"`([^`\n]+)`", text)


def tree_files(repository):
    names = set()
    for folder, folders, files in os.walk(repository):
        folders[:] = [f for f in folders
                      if f not in SKIPPED_FOLDERS and not f.startswith("build")]
        names.update(files)
    return names


def path_problems(text, repository):
    problems = []
    names = None
    for span in spans(text):
        word = span.strip()
        if " " in word or "<" in word or "*" in word:
            continue
        if word.startswith("./"):
            word = word[2:]
        if "/" in word:
            if word.startswith(MADE_BY_THE_BUILD):
                continue
            roots = INCLUDE_ROOTS if word.endswith(".h") else ("",)
            if not any(os.path.exists(os.path.join(repository, root + word)) for root in roots):
                problems.append("the README names %s, which is not in the tree" % span)
        elif FILE_NAME.match(word):
            names = names if names is not None else tree_files(repository)
            if word not in names:
                problems.append("the README names the file %s, which is not in the tree" % span)
    return problems


def commands(text):
    shown = [s for s in spans(text) if s.startswith("stripewell-cli ")]
    shown += [line.strip() for line in text.splitlines()
              if line.startswith("    stripewell-cli ")]
    return shown


def command_problems(text, program):
    problems = []
    for command in commands(text):
        if any(c in command for c in "|<>;&$"):
            continue
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run([program] + shlex.split(command)[1:], cwd=folder,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=120)
        if run.returncode == 64:
            problems.append("the README shows `%s`, which does not parse: %s"
                            % (command, run.stderr.strip()))
    return problems


def main():
    readme, repository, program = sys.argv[1:4]
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    if not commands(text):
        print("the README shows no stripewell-cli command")
        return 1
    problems = path_problems(text, repository) + command_problems(text, program)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
