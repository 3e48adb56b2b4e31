#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks stripewell-cli's bash completion against what its --help says.

Every command that `stripewell-cli --help` lists completes as the first word, and the program's
own options with it; every option a command's `--help` lists completes after the command; an
option whose value is a list (`--type A|E`) completes each of its words, whether the value follows
as its own word, after an `=` that bash split off, or in the same word; `-o` completes files,
`--out-dir` folders, and nothing but the operand completes after `--`. Prints each case that does
not complete as it should and exits 1 when one does not.

Usage: check-completion.py CLI COMPLETION
"""
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from importlib import import_module

cli_docs = import_module("check-cli-docs")


def help_text(cli, *args):
    return cli_docs.run([cli, *args, "--help"] if args else [cli, "--help"])


def option_terms(text):
    return cli_docs.block(text, "Options:")


def completions(script, cases, folder):
    """What the completion offers for each case, a list of COMP_WORDS with the last being
    completed."""
    program = [f"source {shlex.quote(str(script))}"]
    for words in cases:
        quoted = " ".join(shlex.quote(word) for word in words)
        program += [
            f"COMP_WORDS=({quoted}); COMP_CWORD={len(words) - 1}; COMPREPLY=()",
            "_stripewell_cli",
            'printf "%s\\036" "${COMPREPLY[@]}"; printf "\\035"',
        ]
    result = subprocess.run(["bash", "--norc", "--noprofile", "-c", "\n".join(program)],
                            capture_output=True, text=True, cwd=folder, check=False)
    if result.returncode != 0:
        sys.exit(f"bash failed ({result.returncode}):\n{result.stderr}")
    replies = result.stdout.split("\x1d")[:-1]
    return [set(filter(None, reply.split("\x1e"))) for reply in replies]


def main():
    cli, script = sys.argv[1], Path(sys.argv[2]).resolve()
    program_help = help_text(cli)
    commands = cli_docs.block(program_help, "Commands:")
    if not commands:
        sys.exit(f"{cli} --help lists no commands")

    # Each case: its words, the replies that must be among those offered, those that must not.
    cases = []
    expected = []
    program_words = set(commands)
    for term in cli_docs.block(program_help, "Options:"):
        program_words.update(cli_docs.option_names(term))
    cases.append(["stripewell-cli", ""])
    expected.append((program_words, set()))

    for command in commands:
        terms = option_terms(help_text(cli, command))
        names = set()
        for term in terms:
            names.update(cli_docs.option_names(term))
        if not names:
            sys.exit(f"{cli} {command} --help lists no options")
        cases.append(["stripewell-cli", command, "-"])
        expected.append((names, set()))
        for term in terms:
            parts = term.split(" ")
            value = parts[-1] if not parts[-1].startswith("-") else ""
            if not re.fullmatch(r"[A-Za-z0-9]+(\|[A-Za-z0-9]+)+", value):
                continue
            words = set(value.split("|"))
            option = cli_docs.option_names(term)[-1]
            cases.append(["stripewell-cli", command, option, ""])
            expected.append((words, set()))
            cases.append(["stripewell-cli", command, option, "=", ""])
            expected.append((words, set()))
            cases.append(["stripewell-cli", command, f"{option}="])
            expected.append(({f"{option}={word}" for word in words}, set()))

    with tempfile.TemporaryDirectory() as folder:
        Path(folder, "label.png").write_bytes(b"")
        Path(folder, "labels").mkdir()
        Path(folder, "-q").write_bytes(b"")
        fixed = [
            (["stripewell-cli", "export", "-o", "lab"], {"label.png", "labels"}, set()),
            (["stripewell-cli", "batch", "--out-dir", "lab"], {"labels"}, {"label.png"}),
            (["stripewell-cli", "export", "--format", "p"], {"png", "pdf"}, {"bmp"}),
            (["stripewell-cli", "export", "--resolution", "1"], {"1200"}, {"300"}),
            (["stripewell-cli", "sheet", "--stock", "516"], {"5160", "5161"}, {"6570"}),
            (["stripewell-cli", "verify", "--", "-"], {"-q"}, {"--json"}),
            (["stripewell-cli", "grade", "lab"], {"label.png"}, set()),
            (["stripewell-cli", "export", "--sup5", ""], set(), {"label.png", "--type"}),
        ]
        for words, present, absent in fixed:
            cases.append(words)
            expected.append((present, absent))
        replies = completions(script, cases, folder)

    failures = 0
    for words, (present, absent), reply in zip(cases, expected, replies):
        missing = present - reply
        offered = absent & reply
        if missing or offered:
            failures += 1
            print(f"{' '.join(words)!r}: missing {sorted(missing)}, not wanted {sorted(offered)}")
    if failures:
        sys.exit(1)
    print(f"{len(cases)} completions as --help says")


if __name__ == "__main__":
    main()
