"""The floors checker (tools/floors.py) on small trees that break one rule each, and on ours."""
import os
import tempfile
import unittest

import floors

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def tree(files):
    """A temporary source tree of {path: text}."""
    folder = tempfile.TemporaryDirectory()
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(folder.name, path)), exist_ok=True)
        with open(os.path.join(folder.name, path), "w", encoding="utf-8") as f:
            f.write(text)
    return folder


class Floors(unittest.TestCase):
    def test_our_tree_keeps_the_rules(self):
        self.assertEqual(floors.faults(ROOT), [])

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
                "platform/form.cpp": '#include "screens/texts.h"\n',
                "screens/texts.h": "",
            },
            # The two screens stand side by side: neither may reach into the other.
            "game/ may not use menu/": {
                "game/game_screen.cpp": '#include "menu/menu_state.h"\n',
                "menu/menu_state.h": "",
            },
            "menu/ may not use game/": {
                "menu/menu_screen.h": '#include "game/module1.h"\n',
                "game/module1.h": "",
            },
            "SDL belongs to the ports": {"screens/catalogue.cpp": "#include <SDL.h>\n"},
        }
        for fault, files in cases.items():
            with self.subTest(fault), tree(files) as root:
                found = floors.faults(root)
                self.assertEqual(len(found), 1, found)
                self.assertIn(fault, found[0])

    def test_allowed_uses_pass(self):
        files = {
            "platform/form.h": '#include "platform/controls.h"\n',
            "platform/form.cpp": '#include "platform/form.h"\n',
            "platform/controls.h": "",
            "platform/sdl/events.cpp": "#include <SDL.h>\n",
            "platform/text.cpp": "#include <SDL_ttf.h>\n",
            "app/program.h": '#include "game/game_screen.h"\n#include "menu/menu_screen.h"\n',
            "menu/menu_screen.h": '#include "platform/form.h"\n',
            "game/game_screen.h": '#include "screens/designs.h"\n',
            "screens/designs.h": '#include "platform/design.h"\n',
            "platform/design.h": "",
        }
        with tree(files) as root:
            self.assertEqual(floors.faults(root), [])


if __name__ == "__main__":
    unittest.main()
