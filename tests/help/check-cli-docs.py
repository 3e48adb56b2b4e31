#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that stripewell-cli's man page and help page list what its help lists.

For every command that `stripewell-cli --help` lists, the command's own `--help` names options
(and, for batch, CSV columns); the lists of the man page's section of that command (rendered by
man(1)) and the tables of the help page's section of that command must each name every one. The program's own
options (`--help`, `--version`) must be in the man page's OPTIONS section and in the help page's
program-options section, and no {name} of the declaration's texts may be left unfilled. Prints
every name that is missing and exits 1 when one is.

Usage: check-cli-docs.py CLI MAN_PAGE HELP_PAGE
"""
import html
import os
import re
import subprocess
import sys


def run(args, env=None):
    result = subprocess.run(args, capture_output=True, text=True, env=env, check=False)
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout


def block(text, heading):
    """The entries of the block under a heading line of the help: each entry's term."""
    lines = text.splitlines()
    try:
        start = lines.index(heading) + 1
    except ValueError:
        return []
    terms = []
    for line in lines[start:]:
        if not line.startswith("  "):
            break
        if line[2] != " ":
            terms.append(re.split(r"\s{2,}", line.strip())[0])
    return terms


def option_names(term):
    """The names in a term: '-h, --help' gives -h and --help; '--type A|E' gives --type."""
    return [part.split(" ")[0] for part in term.split(", ") if part.startswith("-")]


def mentions(text, name):
    return re.search(r"(?<![\w-])" + re.escape(name) + r"(?![\w-])", text) is not None


def man_sections(page):
    """The rendered man page's option lists: the OPTIONS section's terms, and for each subsection
    of COMMANDS the terms of its lists (its options and CSV columns)."""
    env = dict(os.environ, MANWIDTH="100", MANPAGER="cat", LC_ALL="C")
    text = run(["man", "-l", page], env)
    lists = {}
    section = command = None
    in_list = False
    for line in text.splitlines():
        if re.fullmatch(r"[A-Z][A-Z ]*", line):
            section, command, in_list = line, None, line == "OPTIONS"
            if in_list:
                lists["OPTIONS"] = ""
            continue
        heading = re.fullmatch(r"   ([a-z][a-z-]*)", line)
        if section == "COMMANDS" and heading:
            command, in_list = heading.group(1), False
            lists[command] = ""
            continue
        if section == "COMMANDS" and command and line.strip() in ("Options:", "CSV columns:"):
            in_list = True
            continue
        if section == "COMMANDS" and line.strip() in ("Example:", "Examples:"):
            in_list = False
        # A list's terms start at the section's indent; what they mean is indented further.
        if in_list and re.match(r"       \S", line):
            lists[command or section] += re.split(r"\s{2,}", line.strip())[0] + "\n"
    return lists


def html_sections(page):
    """The help page's tables' first cells, for each section from its <h2 id="..."> to the
    next <h2>, as plain text."""
    with open(page, encoding="utf-8") as file:
        text = file.read()
    sections = {}
    parts = re.split(r'<h2 id="([^"]+)"', text)
    for name, body in zip(parts[1::2], parts[2::2]):
        cells = re.findall(r"<tr><td>(.*?)</td>", body.split("<h2")[0], re.DOTALL)
        sections[name] = "\n".join(html.unescape(re.sub(r"<[^>]+>", "", c)) for c in cells)
    return sections


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    cli, man_page, help_page = sys.argv[1:]
    program_help = run([cli, "--help"])
    commands = [term.split(" ")[0] for term in block(program_help, "Commands:")]
    if not commands:
        sys.exit(f"{cli} --help lists no commands:\n{program_help}")
    man_lists = man_sections(man_page)
    html_parts = html_sections(help_page)

    # What each place must name: (where, its text, the names).
    checks = []
    program_options = [n for t in block(program_help, "Options:") for n in option_names(t)]
    checks.append(("man page OPTIONS", man_lists.get("OPTIONS"), program_options))
    checks.append(("help page program-options", html_parts.get("program-options"),
                   program_options))
    for command in commands:
        command_help = run([cli, command, "--help"])
        names = [n for t in block(command_help, "Options:") for n in option_names(t)]
        names += block(command_help, "CSV columns:")
        if not names:
            sys.exit(f"{cli} {command} --help lists no options:\n{command_help}")
        checks.append((f"man page COMMANDS {command}", man_lists.get(command), names))
        checks.append((f"help page {command}", html_parts.get(command), names))

    problems = []
    for page in (man_page, help_page):
        with open(page, encoding="utf-8") as file:
            problems += [f"{page}: {{{name}}} is not filled in"
                         for name in re.findall(r"\{([a-z-]+)\}", file.read())]
    for where, text, names in checks:
        if text is None:
            problems.append(f"{where}: no such section")
            continue
        problems += [f"{where}: {name} is missing" for name in names if not mentions(text, name)]
    for problem in problems:
        print(problem)
    if problems:
        return 1
    count = sum(len(names) for _, _, names in checks)
    print(f"all {len(commands)} commands' options are in both pages ({count} names checked)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
