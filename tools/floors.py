#!/usr/bin/env python3
"""@file The floors of the source tree, checked from its #include lines.

    python3 tools/floors.py [ROOT]     exit 1, with a line a fault, when the tree breaks a rule

A unit is a header with its source (platform/form.h and platform/form.cpp); a unit uses another
when one of its files includes the other's header. The rules:
- no cycle: no unit uses, through others, a unit that uses it;
- each floor uses only the floors below it (the table of docs/ARCHITECTURE.md);
- no SDL header outside platform/, and none in platform/ outside the ports' folders and text.cpp.
"""
import os
import re
import sys

# Each floor and the floors it may include from (its own always). game/ and menu/ stand side by
# side, neither including the other; app/ above them wires the two together.
FLOORS = {
    "platform": set(),
    "screens": {"platform"},
    "game": {"platform", "screens"},
    "menu": {"platform", "screens"},
    "app": {"game", "menu", "platform", "screens"},
}
# Where SDL may be included: the ports, and the text drawn by SDL_ttf.
SDL_ALLOWED = ("platform/sdl/", "platform/sdl_shared/", "platform/web/", "platform/text.cpp")
SOURCE = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def sources(root):
    """Every product file's path relative to root, with its text."""
    for floor in FLOORS:
        for folder, _, names in os.walk(os.path.join(root, floor)):
            for name in sorted(names):
                if name.endswith(SOURCE):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8") as f:
                        yield os.path.relpath(path, root).replace(os.sep, "/"), f.read()


def unit(path):
    return os.path.splitext(path)[0]


def floor(path):
    return path.split("/", 1)[0]


def uses(files):
    """unit -> the other units whose headers its files include, in the order found."""
    graph = {unit(p): [] for p in files}
    for path, text in files.items():
        for kind, name in INCLUDE.findall(text):
            if kind == '"' and name in files and unit(name) != unit(path):
                if unit(name) not in graph[unit(path)]:
                    graph[unit(path)].append(unit(name))
    return graph


def cycles(graph):
    """One cycle (a list of units, the first again at the end) for each unit found on one."""
    found, done = [], set()

    def visit(node, path, on_path):
        for nxt in graph.get(node, []):
            if nxt in on_path:
                found.append(path[path.index(nxt):] + [nxt])
            elif nxt not in done:
                on_path.add(nxt)
                visit(nxt, path + [nxt], on_path)
                on_path.discard(nxt)
        done.add(node)

    for start in sorted(graph):
        if start not in done:
            visit(start, [start], {start})
    return found


def faults(root):
    files = dict(sources(root))
    out = [" -> ".join(c) + ": an include cycle" for c in cycles(uses(files))]
    for path, text in sorted(files.items()):
        for kind, name in INCLUDE.findall(text):
            if kind == '"' and name in files and floor(name) != floor(path) \
                    and floor(name) not in FLOORS[floor(path)]:
                out.append(f"{path} includes {name}: {floor(path)}/ may not use {floor(name)}/")
            if name.startswith("SDL") and not path.startswith(SDL_ALLOWED):
                out.append(f"{path} includes {name}: SDL belongs to the ports")
    return out


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = faults(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
