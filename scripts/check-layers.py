#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that the source tree's includes only look down its layers.

Each folder below a layer belongs to that layer. A file may include headers of its own layer
and of the layers below it, never of a layer above; two folders never include each other (nor
do folders form a longer cycle); the core includes no Qt header. Tests and benchmarks may
include anything. The CMake libraries and programs link in the same direction: a target made in
a folder of a layer, or a test of that folder (tests/<layer>/<folder>/), links no library made in
a layer above. Prints every violation and exits 1 when there is one.

Usage: check-layers.py [TOP]   (TOP is the repository's top folder, default: this script's parent)
"""
import pathlib
import re
import sys

# The layers from the bottom up: (include root, rank). A folder's name is its root/subfolder.
LAYERS = [("core", 0), ("adapters", 1), ("gui", 2), ("programs", 3), ("tools", 4)]
# Folders at the top that hold no layer's code: tests, benchmarks, data, scripts.
OUTSIDE = {"tests", "bench", "help", "scripts", ".git", ".ci"}
# Headers made by the build, and the layer they belong to.
GENERATED = {"config": "core/config"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = (".h", ".cpp", ".h.in")


def folder_of(top, path):
    """The folder (layer/subfolder) that holds a file of the tree, or None outside the layers."""
    parts = path.relative_to(top).parts
    if len(parts) >= 3 and parts[0] in dict(LAYERS):
        return f"{parts[0]}/{parts[1]}"
    return None


def resolve(top, header):
    """The folder an include of a layer's header names, or None for anything else."""
    first = header.split("/")[0]
    if first in GENERATED:
        return GENERATED[first]
    for root, _ in LAYERS:
        if (top / root / header).is_file():
            return f"{root}/{first}"
    return None


def cmake_commands(text):
    """The commands of a CMake file as (name, [arguments]), its comments, quoted and bracketed
    arguments read as CMake reads them (a bracketed or quoted argument is one word)."""
    commands = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "#":
            bracket = re.match(r"#\[(=*)\[", text[i:])
            if bracket:
                end = text.find("]" + bracket.group(1) + "]", i)
                i = n if end < 0 else end + len(bracket.group(1)) + 2
            else:
                end = text.find("\n", i)
                i = n if end < 0 else end
            continue
        name = re.match(r"([A-Za-z_][A-Za-z0-9_]*)\s*\(", text[i:])
        if not name or (i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")):
            i += 1
            continue
        i += name.end()
        words, word, depth = [], "", 1
        while i < n and depth > 0:
            c = text[i]
            bracket = re.match(r"\[(=*)\[", text[i:]) if c == "[" and not word else None
            if bracket:
                end = text.find("]" + bracket.group(1) + "]", i)
                end = n if end < 0 else end
                words.append(text[i + bracket.end():end])
                i = end + len(bracket.group(1)) + 2
                continue
            if c == '"':
                end = i + 1
                while end < n and text[end] != '"':
                    end += 2 if text[end] == "\\" else 1
                word += text[i + 1:end]
                i = end + 1
                continue
            if c == "#" and not word:
                end = text.find("\n", i)
                i = n if end < 0 else end
                continue
            if c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
                if depth == 0:
                    break
            if c.isspace() or (c in "()" and depth >= 1):
                if word:
                    words.append(word)
                word = ""
            else:
                word += c
            i += 1
        if word:
            words.append(word)
        commands.append((name.group(1).lower(), words))
        i += 1
    return commands


# The words of target_link_libraries that are no library.
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE",
                 "LINK_INTERFACE_LIBRARIES", "debug", "optimized", "general"}
# The keywords of stripewell_add_test; its libraries follow LIBS.
TEST_KEYWORDS = {"SOURCES", "LIBS", "TIMEOUT", "ENVIRONMENT"}


def cmake_folder_of(top, cmake_file):
    """The folder (layer/subfolder) whose targets a CMake file makes: its own in a layer, or the
    folder its tests test (tests/core/sheet/ tests core/sheet); None for any other."""
    parts = cmake_file.relative_to(top).parts[:-1]
    if parts[:1] == ("tests",):
        parts = parts[1:]
    if len(parts) >= 2 and parts[0] in dict(LAYERS):
        return f"{parts[0]}/{parts[1]}"
    return None


def check_links(top, problems):
    """Every link of a target to a library of ours made in a layer above the target's."""
    made = {}   # library -> the folder that makes it
    links = []  # (CMake file, target, folder, linked name)
    for cmake_file in sorted(top.rglob("CMakeLists.txt")):
        relative = cmake_file.relative_to(top)
        if relative.parts[0].startswith("build") or relative.parts[0] in {".git", ".ci"}:
            continue
        folder = cmake_folder_of(top, cmake_file)
        text = cmake_file.read_text(encoding="utf-8", errors="replace")
        for command, words in cmake_commands(text):
            if not words:
                continue
            # The tests' own libraries (fixtures, fakes) belong to no layer.
            if command == "add_library" and folder and relative.parts[0] != "tests":
                made.setdefault(words[0], folder)
            if folder is None:
                continue
            if command == "target_link_libraries":
                linked = [w for w in words[1:] if w not in LINK_KEYWORDS]
            elif command == "stripewell_add_test":
                linked, taking = [], False
                for w in words[1:]:
                    if w in TEST_KEYWORDS:
                        taking = w == "LIBS"
                    elif taking:
                        linked.append(w)
            elif command == "stripewell_add_fuzzer":
                linked = words[2:]
            else:
                continue
            links += [(relative, words[0], folder, w) for w in linked]
    for relative, target, folder, library in links:
        above = made.get(library)
        if above and rank(above) > rank(folder):
            problems.append(f"{relative}: {target} links {library}: "
                            f"{above} is a layer above {folder}")


def rank(folder):
    return dict(LAYERS)[folder.split("/")[0]]


def find_cycle(edges):
    """One cycle of folders as a list, or None."""
    state = {}

    def visit(node, stack):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, stack)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    top = top.resolve()
    problems = []
    edges = {}
    for path in sorted(top.iterdir()):
        if path.is_dir() and path.name not in OUTSIDE and path.name not in dict(LAYERS):
            if not path.name.startswith("build") and any(
                    p.name.endswith(SOURCES) for p in path.rglob("*") if p.is_file()):
                problems.append(f"{path.name}/: source files outside the layers")
    for root, _ in LAYERS:
        for path in sorted((top / root).rglob("*")):
            if not path.is_file() or not path.name.endswith(SOURCES):
                continue
            folder = folder_of(top, path)
            if folder is None:
                problems.append(f"{path.relative_to(top)}: not inside a folder of its layer")
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for kind, header in INCLUDE.findall(text):
                where = f"{path.relative_to(top)}: #include {header}"
                if kind == "<":
                    if folder.startswith("core/") and re.match(r"Q[A-Za-z]*($|/)", header):
                        problems.append(f"{where}: the core is without Qt")
                    continue
                target = resolve(top, header)
                if target is None:
                    if header.startswith("tests/"):
                        problems.append(f"{where}: only tests include the tests' support")
                    continue
                if rank(target) > rank(folder):
                    problems.append(f"{where}: {target} is a layer above {folder}")
                if target != folder:
                    edges.setdefault(folder, set()).add(target)
    check_links(top, problems)
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if a < b and a in edges.get(b, ()):
                problems.append(f"{a} and {b} include each other")
    cycle = find_cycle(edges)
    if cycle and len(cycle) > 3:
        problems.append("folders include each other in a cycle: " + " -> ".join(cycle))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s) with the layers", file=sys.stderr)
        return 1
    print(f"includes follow the layers: {len(edges)} folders, "
          f"{sum(len(v) for v in edges.values())} dependencies between them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
