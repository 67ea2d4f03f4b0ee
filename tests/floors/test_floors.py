"""The floors checker (tools/floors.py) on small trees that break one rule each, and on ours."""
import os
import tempfile
import unittest

import floors

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

FLOOR_ROWS = [
    ("platform/", "—"),
    ("platform/text.cpp", "SDL2, SDL2_ttf"),
    ("platform/headless/", "`platform/`"),
    ("platform/sdl_shared/", "`platform/`, SDL2"),
    ("platform/sdl/", "`platform/`, `platform/sdl_shared/`, SDL2, X11"),
    ("platform/web/", "`platform/`, `platform/sdl_shared/`, SDL2, Emscripten"),
    ("screens/", "`platform/`"),
    ("game/", "`platform/`, `screens/`"),
    ("menu/", "`platform/`, `screens/`"),
    ("app/", "`platform/`, `screens/`, `game/`, `menu/`"),
]
FOLDER_ROWS = ["docs/", "fuzz/"]


def map_text(floor_rows=FLOOR_ROWS, folder_rows=FOLDER_ROWS):
    """A map with the two tables, as docs/ARCHITECTURE.md writes them."""
    out = ["# The map", "", floors.FLOORS_MARK, "| Floor | Holds | May use |", "|---|---|---|"]
    out += [f"| `{path}` | a floor | {uses} |" for path, uses in floor_rows]
    out += ["", "Names: `kTwipsPerPixel` in `platform/units.h`, the window in `sdl/window.cpp`.",
            "```", " sdl/window.h ──► Window::show", "```",
            "", floors.FOLDERS_MARK, "| Folder | Holds |", "|---|---|"]
    out += [f"| `{path}` | a folder |" for path in folder_rows]
    return "\n".join(out) + "\n"


# A tree that keeps every rule: a file in each folder the map names.
BASE = {
    "docs/ARCHITECTURE.md": map_text(),
    "fuzz/convert_fuzz.cpp": "",
    "platform/units.h": "#include <cstdint>\nconstexpr int kTwipsPerPixel = 15;\n",
    "platform/text.cpp": '#include <SDL_ttf.h>\n#include "platform/units.h"\n',
    "platform/headless/headless_backend.h": '#include "platform/units.h"\n',
    "platform/sdl_shared/events.h": '#include <SDL.h>\n#include "platform/units.h"\n',
    "platform/sdl/window.h": '#include <X11/Xlib.h>\n#include "platform/sdl_shared/events.h"\n'
                             "class Window {\n  void show();\n};\n",
    "platform/sdl/window.cpp": '#include "platform/sdl/window.h"\n',
    "platform/web/browser.h": '#include <emscripten.h>\n#include "platform/sdl_shared/events.h"\n',
    "screens/designs.h": '#include "platform/units.h"\n',
    "game/module1.h": '#include "screens/designs.h"\n',
    "menu/menu_state.h": '#include "screens/designs.h"\n',
    "app/program.h": '#include "game/module1.h"\n#include "menu/menu_state.h"\n',
}


def tree(changes):
    """A temporary source tree: BASE with changes ({path: text}, None removing a file)."""
    files = {**BASE, **changes}
    folder = tempfile.TemporaryDirectory()
    for path, text in files.items():
        if text is None:
            continue
        os.makedirs(os.path.dirname(os.path.join(folder.name, path)), exist_ok=True)
        with open(os.path.join(folder.name, path), "w", encoding="utf-8") as f:
            f.write(text)
    return folder


class Floors(unittest.TestCase):
    def assert_one_fault(self, changes, fault):
        with tree(changes) as root:
            found = floors.faults(root)
            self.assertEqual(len(found), 1, found)
            self.assertIn(fault, found[0])

    def test_our_tree_keeps_the_rules(self):
        self.assertEqual(floors.faults(ROOT), [])

    def test_the_base_tree_and_allowed_uses_pass(self):
        allowed = {
            "platform/form.h": '#include "platform/controls.h"\n#include <vector>\n',
            "platform/form.cpp": '#include "platform/form.h"\n',
            "platform/controls.h": "",
            "platform/sdl/window.cpp": '#include "platform/sdl/window.h"\n#include <SDL.h>\n',
            "platform/web/browser.cpp": '#include "platform/form.h"\n',
            "game/game_screen.h": '#include "platform/form.h"\n',
            # What the root .gitignore ignores is no folder of the map's.
            ".gitignore": "/build*/\n__pycache__/\n",
            "build-web/CMakeCache.txt": "",
            "fuzz/__pycache__/x.pyc": "",
        }
        with tree(allowed) as root:
            self.assertEqual(floors.faults(root), [])

    def test_each_broken_rule_is_named(self):
        cases = {
            # A cycle through a source file, as form.cpp -> form_host.h -> runtime.h -> form.h.
            "an include cycle": {
                "platform/a.h": '#include "platform/b.h"\n',
                "platform/b.h": "",
                "platform/b.cpp": '#include "platform/b.h"\n#include "platform/c.h"\n',
                "platform/c.h": '#include "platform/a.h"\n',
            },
            "platform/ may not use screens/": {
                "platform/form.cpp": '#include "screens/designs.h"\n',
            },
            # The two screens stand side by side: neither may reach into the other.
            "game/ may not use menu/": {
                "game/game_screen.cpp": '#include "menu/menu_state.h"\n',
            },
            "menu/ may not use game/": {"menu/menu_screen.h": '#include "game/module1.h"\n'},
            # Inside platform/: the core below what the SDL ports share, below each port.
            "platform/ may not use platform/sdl/": {
                "platform/runtime.cpp": '#include "platform/sdl/window.h"\n',
            },
            "platform/ may not use platform/sdl_shared/": {
                "platform/canvas.cpp": '#include "platform/sdl_shared/events.h"\n',
            },
            "platform/sdl/ may not use platform/web/": {
                "platform/sdl/window.cpp": '#include "platform/web/browser.h"\n',
            },
            "platform/web/ may not use platform/sdl/": {
                "platform/web/browser.cpp": '#include "platform/sdl/window.h"\n',
            },
            "platform/headless/ may not use platform/sdl_shared/": {
                "platform/headless/backend.cpp": '#include "platform/sdl_shared/events.h"\n',
            },
            "app/ may not use platform/sdl/": {"app/main.cpp": '#include "platform/sdl/x.h"\n',
                                               "platform/sdl/x.h": ""},
            # Libraries: SDL only in the SDL ports and the one named file, each where it is named.
            "screens/ may not use SDL2": {"screens/catalogue.cpp": "#include <SDL.h>\n"},
            "platform/ may not use SDL2": {"platform/canvas.cpp": "#include <SDL.h>\n"},
            "platform/headless/ may not use SDL2": {
                "platform/headless/headless_backend.cpp": "#include <SDL.h>\n",
            },
            "platform/sdl_shared/ may not use X11": {
                "platform/sdl_shared/pad.cpp": "#include <X11/X.h>",
            },
            "a library floors.py does not know": {"game/module1.cpp": "#include <curl/curl.h>\n"},
            # The folders: every one named, and every one named there.
            "bench/: a folder docs/ARCHITECTURE.md does not name": {"bench/tick_bench.cpp": ""},
            "platform/newport/: a folder docs/ARCHITECTURE.md does not name": {
                "platform/newport/window.cpp": "",
            },
            "names fuzz/, which does not exist": {"fuzz/convert_fuzz.cpp": None},
            "names platform/web/, which does not exist": {"platform/web/browser.h": None},
            # An exception row outlives its file: the row goes with it.
            "names platform/text.cpp, which does not exist": {"platform/text.cpp": None},
            # The names the map gives (a path by its end, a code name found in no code but the map),
            # and those its diagrams draw.
            "names sdl/window.cpp, which is no file or folder": {"platform/sdl/window.cpp": None},
            "names kTwipsPerPixel, which is not in the code": {"platform/units.h": ""},
            # A member moved to another class leaves the map's Owner::member behind.
            "names Window::show, which is not in the code": {
                "platform/sdl/window.h": "class Window {};\n",
                "platform/sdl/screen.h": "class Screen {\n  void show();\n};\n",
            },
            "names docs/ among the folders and the floors both": {
                "docs/ARCHITECTURE.md": map_text(FLOOR_ROWS + [("docs/", "—")]),
            },
        }
        for fault, changes in cases.items():
            with self.subTest(fault):
                self.assert_one_fault(changes, fault)

    def test_a_map_that_cannot_be_read_fails(self):
        good = map_text()
        rows = FLOOR_ROWS
        cases = {
            "not one": good.replace(floors.FLOORS_MARK, "<!-- the floors -->"),
            "no table headed Folder | Holds": good.replace("| Folder | Holds |", "| Folder | Is |"),
            "no table headed Floor | Holds | May use": good.replace("|---|---|---|", ""),
            "2 cells, not 3": good.replace("| `game/` | a floor |", "| `game/` |"),
            "is not one path in backticks": good.replace("`menu/` | a floor", "menu/ | a floor"),
            "'SDL3' is neither a floor": map_text(rows[:3] + [("platform/sdl_shared/", "SDL3")]
                                                  + rows[4:]),
            # Listed lowest first, so a floor may name only rows above it: no cycle of floors.
            "game/ may use `menu/`, which is no floor below it":
                map_text([r if r[0] != "game/" else ("game/", "`menu/`") for r in rows]),
            "platform/ has two rows": map_text(rows + [("platform/", "—")]),
            "`fuzz` is no folder": map_text(folder_rows=["docs/", "fuzz"]),
            "No such file": None,
        }
        for fault, text in cases.items():
            with self.subTest(fault):
                self.assert_one_fault({"docs/ARCHITECTURE.md": text}, fault)


if __name__ == "__main__":
    unittest.main()
