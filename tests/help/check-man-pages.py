#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks man pages as man(1) and groff set them at several widths.

- groff -ww (every warning) and man --warnings say nothing;
- no option word (-o, --format) is hyphenated across a line's end, nor is an option parted from
  the value that follows it (-o / FILE, --stock / STOCK);
- in the SYNOPSIS every option is set in bold and every value it stands for in italics, never
  an option in italics.
Prints every fault and exits 1 when there is one.

Usage: check-man-pages.py PAGE.1...
"""
import os
import re
import subprocess
import sys

WIDTHS = (80, 64, 72, 96, 120)
# Hyphenation's hyphen in groff's UTF-8 output.
HYPHEN = "\u2010"
OPTION = re.compile(r"^[(\[\"']*(--?[A-Za-z][A-Za-z0-9-]*)")
SHORT_OPTION = re.compile(r"^[(\[\"']*-[A-Za-z]$")
PLACEHOLDER = re.compile(r"^[A-Z][A-Z0-9_]*(\|[A-Z0-9_]+)*\]*[,.;:)]*$")


def run(args, env=None):
    result = subprocess.run(args, capture_output=True, text=True, env=env, check=False)
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout, result.stderr


def styled(text):
    """Lines of (character, style) from grotty's overstrikes: B bold, I italic, R roman."""
    lines = []
    for line in text.split("\n"):
        chars, i = [], 0
        while i < len(line):
            if i + 2 < len(line) and line[i + 1] == "\b":
                first, second = line[i], line[i + 2]
                chars.append((second, "I" if first == "_" and second != "_" else "B"))
                i += 3
                # bold italics overstrike once more
                while i + 1 < len(line) and line[i] == "\b":
                    i += 2
            else:
                chars.append((line[i], "R"))
                i += 1
        lines.append(chars)
    return lines


def plain(lines):
    return ["".join(c for c, _ in line) for line in lines]


def line_end_faults(lines, where):
    faults = []
    for number, (line, following) in enumerate(zip(lines, lines[1:]), start=1):
        words, next_words = line.split(), following.split()
        if not words or not next_words:
            continue
        last, first = words[-1], next_words[0]
        if last.endswith(HYPHEN):
            joined = last[:-1] + first
            if OPTION.match(joined):
                faults.append(f"{where}, line {number}: the option {OPTION.match(joined)[1]} is "
                              f"hyphenated: \"{last}\" / \"{first}\"")
        elif SHORT_OPTION.match(last) or (OPTION.match(last) and PLACEHOLDER.match(first)):
            faults.append(f"{where}, line {number}: the option \"{last}\" ends the line and its "
                          f"value \"{first}\" starts the next")
    return faults


def synopsis_faults(lines, where):
    faults = []
    in_synopsis = False
    for line in lines:
        text = "".join(c for c, _ in line)
        if text and not text[0].isspace():
            in_synopsis = text.strip() == "SYNOPSIS"
            continue
        if not in_synopsis:
            continue
        for match in re.finditer(r"[^\s\[\]|]+", text):
            word = match.group()
            styles = {line[i][1] for i in range(match.start(), match.end())}
            if word.startswith("-") and styles != {"B"}:
                faults.append(f"{where}: the option {word} is not set in bold alone")
            elif re.fullmatch(r"[A-Z][A-Z0-9_]*", word) and styles != {"I"}:
                faults.append(f"{where}: the value {word} is not set in italics")
    return faults


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    faults = []
    for page in sys.argv[1:]:
        name = os.path.basename(page)
        renderings = []
        for width in WIDTHS:
            text, warnings = run(["groff", "-ww", "-man", "-Tutf8", f"-rLL={width}n", "-P-c",
                                  page])
            if warnings:
                faults.append(f"{name}: groff -ww at {width} columns warns:\n{warnings}")
            renderings.append((f"{name} at {width} columns (groff)", styled(text)))
        env = dict(os.environ, MANWIDTH="80", MANPAGER="cat", LC_ALL="C.UTF-8",
                   MAN_KEEP_FORMATTING="1")
        text, warnings = run(["man", "--warnings", "-l", page], env=env)
        if warnings:
            faults.append(f"{name}: man --warnings -l at 80 columns warns:\n{warnings}")
        renderings.append((f"{name} at 80 columns (man)", styled(text)))
        for where, lines in renderings:
            faults += line_end_faults(plain(lines), where)
        faults += synopsis_faults(renderings[0][1], name)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f"{len(sys.argv) - 1} pages at {len(WIDTHS)} widths: no warning, no option broken, "
          f"the synopses' options in bold")


if __name__ == "__main__":
    main()
