#!/usr/bin/env python3
"""@file The floors, folders and names of the source tree, checked against the map of them.

    python3 tools/floors.py [ROOT]     exit 1, with a line a fault, when the tree breaks a rule

The map is docs/ARCHITECTURE.md; two tables in it, each under a marker line, are the one source:
- the floors table: a row a floor (a folder; its files are those under it that no deeper row
  claims), lowest first, with what it may use: floors below it and libraries by name; a row
  naming a file lets that one file use more than its floor;
- the folders table: every other folder of the tree.
A unit is a header with its source (platform/form.h and platform/form.cpp); a unit uses another
when one of its files includes the other's header. The rules:
- the tables can be read, and name folders and files that exist; the tree has no folder they
  leave out (what the root .gitignore ignores aside);
- no cycle: no unit uses, through others, a unit that uses it;
- each file includes only from its own floor and those its row names, and library headers only
  of the libraries its row names (the C++ library is everyone's);
- every path the map names is a file or folder of the tree (from the root, or the end of one:
  `sdl/window.cpp`, `fingers.cpp`; a command by its first word; * as in a shell), and
  every code name is in a file that is not markdown (`kName` as a word, `Owner::member` as
  written or beside the declaration of Owner): those in backticks, and in its diagrams the file
  names and the names that look like code (DRAWN).
"""
import fnmatch
import os
import re
import sys

MAP = "docs/ARCHITECTURE.md"
FLOORS_MARK = "<!-- floors: read by tools/floors.py -->"
FOLDERS_MARK = "<!-- folders: read by tools/floors.py -->"
FLOORS_HEADER = ["Floor", "Holds", "May use"]
FOLDERS_HEADER = ["Folder", "Holds"]

# The libraries the map may name, by the headers (fnmatch patterns, first match wins) they bring.
# A header with no extension is the C++ library's, which every floor may use.
LIBRARIES = [
    ("SDL2_ttf", ["SDL_ttf.h"]),
    ("SDL2", ["SDL.h", "SDL_*.h"]),
    ("libpng", ["png.h"]),
    ("X11", ["X11/*"]),
    ("the Windows API", ["windows.h", "io.h"]),
    ("POSIX", ["unistd.h", "langinfo.h", "locale.h"]),
    ("glibc", ["malloc.h"]),
    ("Emscripten", ["emscripten.h", "emscripten/*"]),
]
SOURCE = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
PATH_CELL = re.compile(r"^`([^`\s]+)`$")
NAMED = re.compile(r"`([^`\n]+)`")
FENCE = re.compile(r"^```.*?^```", re.M | re.S)
LOOKS_LIKE_PATH = re.compile(r"/|\.(h|cpp|c|py|js|md|sh|cmake|txt|in|json|html)$")
CODE_NAME = re.compile(r"^[A-Za-z_]\w*(::~?[A-Za-z_]\w*)*$")
# In a diagram, without backticks: a file, a qualified name, a camelCase word, a kConstant, a
# member_.
DRAWN = re.compile(r"[\w/]+\.(?:h|cpp)\b|\b\w+(?:::\w+)+"
                   r"|\b[a-z]+[A-Z]\w*|\bk[A-Z]\w*|\b[a-z]\w*_\b")


class MapError(Exception):
    """The map's tables cannot be read; the message says where and why."""


# --- The map -----------------------------------------------------------------------------------

def table(lines, mark, header):
    """The rows (line number, cells) of the table under mark, its header checked."""
    marks = [i for i, line in enumerate(lines) if line.strip() == mark]
    if len(marks) != 1:
        raise MapError(f"{MAP}: {len(marks)} lines {mark}, not one")
    rows = []
    i = marks[0] + 1
    while i < len(lines) and not lines[i].strip():
        i += 1
    while i < len(lines) and lines[i].lstrip().startswith("|"):
        rows.append((i + 1, [c.strip() for c in lines[i].strip().strip("|").split("|")]))
        i += 1
    if len(rows) < 3 or rows[0][1] != header or any(set(c) - set("-: ") for c in rows[1][1]):
        raise MapError(f"{MAP}:{marks[0] + 2}: no table headed {' | '.join(header)} under {mark}")
    for number, cells in rows[2:]:
        if len(cells) != len(header):
            raise MapError(f"{MAP}:{number}: {len(cells)} cells, not {len(header)}")
    return rows[2:]


def path_of(number, cell):
    m = PATH_CELL.match(cell)
    if not m:
        raise MapError(f"{MAP}:{number}: {cell!r} is not one path in backticks")
    return m.group(1)


def floor_rows(rows):
    """[(path, floors it may use, libraries it may use)] in the table's order, lowest first."""
    known = {name for name, _ in LIBRARIES}
    out, seen = [], set()
    for number, (first, _, uses) in rows:
        path = path_of(number, first)
        if path in seen:
            raise MapError(f"{MAP}:{number}: {path} has two rows")
        floors, libraries = set(), set()
        for item in [] if uses == "—" else [u.strip() for u in uses.split(",")]:
            named = PATH_CELL.match(item)
            if named and named.group(1) in seen and named.group(1).endswith("/"):
                floors.add(named.group(1))
            elif named:
                raise MapError(f"{MAP}:{number}: {path} may use {item}, which is no floor below it")
            elif item in known:
                libraries.add(item)
            else:
                raise MapError(f"{MAP}:{number}: {item!r} is neither a floor in backticks nor "
                               f"one of the libraries {', '.join(sorted(known))}")
        out.append((path, floors, libraries))
        seen.add(path)
    return out


def read_map(root):
    """The floors table's rows and the folders table's folders."""
    try:
        with open(os.path.join(root, MAP), encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        raise MapError(f"{MAP}: {e.strerror}") from e
    floors = floor_rows(table(lines, FLOORS_MARK, FLOORS_HEADER))
    named = []
    for number, cells in table(lines, FOLDERS_MARK, FOLDERS_HEADER):
        named.append(path_of(number, cells[0]))
        if not named[-1].endswith("/"):
            raise MapError(f"{MAP}:{number}: {cells[0]} is no folder (a folder ends in /)")
    return floors, named, names("\n".join(lines))


def names(text):
    """The paths and code names the map gives: in backticks, and drawn in its diagrams."""
    given = [m.group(1) for m in NAMED.finditer(text)]
    return given + [name for m in FENCE.finditer(text) for name in DRAWN.findall(m.group(0))]


# --- The tree ----------------------------------------------------------------------------------

def ignored(root):
    """Whether a folder (relative, with a trailing /) is one the root .gitignore ignores."""
    patterns = []
    try:
        with open(os.path.join(root, ".gitignore"), encoding="utf-8") as f:
            patterns = [p.strip() for p in f if p.strip() and not p.startswith("#")]
    except OSError:
        pass

    def test(folder):
        name = folder.rstrip("/").rsplit("/", 1)[-1]
        for p in patterns:
            bare = p.rstrip("/")
            if bare.startswith("/") and fnmatch.fnmatch(folder.rstrip("/"), bare[1:]):
                return True
            if not bare.startswith("/") and "/" not in bare and fnmatch.fnmatch(name, bare):
                return True
        return False
    return test


def folders(root):
    """Every folder of the tree, relative with a trailing /, but .git and what git ignores."""
    skip = ignored(root)
    found = []
    for folder, subs, _ in os.walk(root):
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        kept = []
        for sub in sorted(subs):
            path = sub + "/" if rel == "." else f"{rel}/{sub}/"
            if sub != ".git" and not skip(path):
                kept.append(sub)
                found.append(path)
        subs[:] = kept
    return found


def tree_files(root):
    """Every file of the tree, relative, but in .git and what git ignores."""
    for folder in [""] + folders(root):
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if os.path.isfile(os.path.join(root, folder, name)):
                yield folder + name


def code_texts(root, paths):
    """The text of each of the tree's text files but the markdown ones."""
    texts = []
    for path in paths:
        if not path.endswith(".md"):
            with open(os.path.join(root, path), "rb") as f:
                data = f.read()
            if b"\0" not in data[:1024]:
                texts.append(data.decode("utf-8", "replace"))
    return texts


def in_code(name, texts, words):
    """Whether the code has name: a word; Owner::member as written, or in a file that declares
    Owner (a class, struct, enum or namespace) and has member."""
    *owners, member = name.split("::")
    if not owners:
        return member in words
    owner = owners[-1]
    declares = re.compile(rf"\b(class|struct|enum|namespace)\s+(class\s+)?{owner}\b")
    member_word = re.compile(rf"\b{re.escape(member.lstrip('~'))}\b")
    return any(name in t or (declares.search(t) and member_word.search(t)) for t in texts)


def sources(root, tops):
    """Every product file under the floors' folders, relative to root, with its text."""
    for top in sorted(tops):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCE):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8") as f:
                        yield os.path.relpath(path, root).replace(os.sep, "/"), f.read()


def unit(path):
    return os.path.splitext(path)[0]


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


def library(header):
    """The library a <header> belongs to: None for the C++ library's, "" for one not known."""
    if "." not in header.rsplit("/", 1)[-1]:
        return None
    for name, patterns in LIBRARIES:
        if any(fnmatch.fnmatchcase(header, p) for p in patterns):
            return name
    return ""


# --- The check ---------------------------------------------------------------------------------

def map_faults(root, floors, named):
    """Rows naming what does not exist, and folders the map leaves out."""
    out = []
    for path, _, _ in floors:
        if not (os.path.isdir if path.endswith("/") else os.path.isfile)(os.path.join(root, path)):
            out.append(f"{MAP} names {path}, which does not exist")
    floor_folders = {p for p, _, _ in floors if p.endswith("/")}
    for path in named:
        if path in floor_folders:
            out.append(f"{MAP} names {path} among the folders and the floors both")
        elif not os.path.isdir(os.path.join(root, path)):
            out.append(f"{MAP} names {path}, which does not exist")
    out += [f"{path}: a folder {MAP} does not name"
            for path in folders(root) if path not in floor_folders and path not in named]
    return out


def name_faults(root, names):
    """Paths the map names that the tree lacks, and code names the code lacks."""
    paths = list(tree_files(root))
    known = set(paths) | set(folders(root))
    texts = code_texts(root, paths)
    words = {w for t in texts for w in re.findall(r"[A-Za-z_]\w*", t)}

    def exists(path):
        tail = path.split(" ", 1)[0].rstrip("/")
        return any(fnmatch.fnmatchcase(p.rstrip("/"), tail)
                   or fnmatch.fnmatchcase(p.rstrip("/"), "*/" + tail) for p in known)

    out = []
    for name in sorted(names):
        if LOOKS_LIKE_PATH.search(name.split(" ", 1)[0]) and not exists(name):
            out.append(f"{MAP} names {name}, which is no file or folder of the tree")
        elif CODE_NAME.match(name) and not in_code(name, texts, words):
            out.append(f"{MAP} names {name}, which is not in the code")
    return out


def include_faults(files, floors):
    """Each include from a floor its file may not use, or of a library it may not use."""
    rows = {path: (set(f), set(l)) for path, f, l in floors}

    def floor_of(path):
        return max((p for p in rows if p.endswith("/") and path.startswith(p)), key=len)

    out = []
    for path, text in sorted(files.items()):
        home = floor_of(path)
        may_floors, may_libraries = rows[home]
        extra_floors, extra_libraries = rows.get(path, (set(), set()))
        for kind, name in INCLUDE.findall(text):
            if kind == '"' and name in files:
                there = floor_of(name)
                if there != home and there not in may_floors | extra_floors:
                    out.append(f"{path} includes {name}: {home} may not use {there}")
            elif kind == "<":
                lib = library(name)
                if lib == "":
                    out.append(f"{path} includes <{name}>: a library floors.py does not know")
                elif lib and lib not in may_libraries | extra_libraries:
                    out.append(f"{path} includes <{name}>: {home} may not use {lib}")
    return out


def faults(root):
    """A line for each rule the tree at root breaks, or the one reason its map cannot be read."""
    try:
        floors, named, names = read_map(root)
    except MapError as e:
        return [f"the map cannot be read: {e}"]
    files = dict(sources(root, [p for p, _, _ in floors if p.endswith("/")]))
    # The tables' own paths are the folder check's.
    rows = {p for p, _, _ in floors} | set(named)
    out = map_faults(root, floors, named) + name_faults(root, set(names) - rows)
    out += [" -> ".join(c) + ": an include cycle" for c in cycles(uses(files))]
    return out + include_faults(files, floors)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    found = faults(root)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
