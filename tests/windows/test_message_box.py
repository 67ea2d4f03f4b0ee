#!/usr/bin/env python3
# @file A fatal error under wine shows a message box with the words stderr gets, then ends with failure.
"""A test build of the game whose font resource is no font (voltaris_font_missing) starts with
its menu, which needs no text; Enter opens a page, whose text stops the program with an error.
The box that says so is found by its title, read and closed by message_box_probe (a Windows
program run beside it in the same prefix, so the words are Windows' own), and the program must
then end with a failure status. A prefix of its own, on a private X server.

Needs VOLTARIS_FONT_MISSING and VOLTARIS_PROBE (built with the Windows tests).
"""

import os
import unittest

from harness import ui, wine
from harness import xwindow as h

# Making a prefix takes long on a first start of wine, and wine starts a program slowly.
WINE_SETUP_S = 240
START_S = 60

BOX_TITLE = "Voltaris"
PREFIX = "voltaris: "
# How long the probe looks for the box (wine starts the probe itself slowly).
BOX_WAIT_S = 60


class MessageBoxTest(unittest.TestCase):
    def setUp(self):
        self.exe = os.environ.get("VOLTARIS_FONT_MISSING", "")
        self.probe = os.environ.get("VOLTARIS_PROBE", "")
        if not (os.path.isfile(self.exe) and os.path.isfile(self.probe)):
            self.fail("VOLTARIS_FONT_MISSING and VOLTARIS_PROBE must name the built test programs")
        wine.fresh_prefix(self, WINE_SETUP_S)

    def wine(self, *argv):
        return wine.run(dict(self.display.env, **self.wine_env), *argv, cwd=self.home,
                        timeout=WINE_SETUP_S)

    def test_stopping_error_shows_its_words_in_a_box_and_ends_with_failure(self):
        game = wine.WineGame(self.display, self.exe, self.wine_env)
        self.addCleanup(game.stop)
        game.wait(lambda s: ui.menu_plain(game, s), "the menu shows",
                  timeout=START_S)
        game.key("Return")  # the new-game page's text needs the font

        probe = self.wine("wine", self.probe, BOX_TITLE, str(BOX_WAIT_S))
        self.assertEqual(probe.returncode, 0, f"no message box titled {BOX_TITLE!r} showed")
        shown = probe.stdout.decode("utf-8", errors="replace").replace("\r", "").splitlines()

        self.assertNotEqual(game.wait_exit(timeout=START_S), 0,
                            "the program ended with success after the box")
        said = [line[len(PREFIX):] for line in game.stderr().splitlines()
                if line.startswith(PREFIX)]
        self.assertEqual(len(said), 1, game.stderr())
        self.assertRegex(said[0], r"^stopped by an error: cannot open the built-in font")
        self.assertIn(said[0], shown, "the box does not say what stderr says")


if __name__ == "__main__":
    h.main()
