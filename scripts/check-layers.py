#!/usr/bin/env python3
"""Checks that the source tree's includes only look down its layers.

Each folder below a layer belongs to that layer. A file may include headers of its own layer
and of the layers below it, never of a layer above; two folders never include each other (nor
do folders form a longer cycle); the core includes no Qt header. Tests and benchmarks may
include anything. Prints every violation and exits 1 when there is one.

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
