#!/usr/bin/env python3
# @file The Windows installer and the installed game under wine, on a private X server.
"""The installer is run silently in a wine prefix made for this run alone; the installed game is
started under Xvfb + openbox + wine and played by keys as on Linux (tests/e2e), and shown on
a screen twice the design size; then the uninstaller must leave nothing of it. Everything started here ends with the test, wineserver
included, and the prefix is deleted.

Needs VOLTARIS_INSTALLER (the installer built by the windows-installer target).
"""

import os
import shutil
import tempfile
import unittest

from harness import ui, wine
from harness import xwindow as h

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Voltaris"
INSTALL_DIR = ("drive_c", "Program Files", "Voltaris")
SHORTCUT = ("drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
            "Voltaris.lnk")
# Making a prefix and installing take long on a first start of wine.
WINE_SETUP_S = 240
# Wine starts a program more slowly than Linux does.
START_S = 60
# As in tests/e2e/test_game.py: a held arrow shows its turn within this many moves of 20 degrees
# or more; a first look may come a few ticks late; a random zone may be in the way.
TURN_TICKS = 4
TURNED_DEG = 20
LATE_TICKS = 4
ATTEMPTS = 3


class InstalledGameTest(unittest.TestCase):
    def setUp(self):
        self.installer = os.environ.get("VOLTARIS_INSTALLER", "")
        if not os.path.isfile(self.installer):
            self.fail("VOLTARIS_INSTALLER does not name the built installer "
                      "(cmake --build <build> --target windows-installer)")
        self.shots = os.environ.get("VOLTARIS_WINE_SHOTS")  # where to keep README screenshots
        self.home = tempfile.mkdtemp(prefix="voltaris-wine-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.prefix = os.path.join(self.home, "prefix")
        self.display = h.Display(1024, 768).__enter__()
        self.addCleanup(self.display.close)
        # A prefix of our own and a home of our own: no menu entries or files land in the real
        # home (winemenubuilder off); no Mono or Gecko prompts (mscoree, mshtml off).
        self.wine_env = wine.environment(self.prefix, HOME=self.home)
        self.addCleanup(self.wine, "wineserver", "-k", check=False)

    def wine(self, *argv, check=True, timeout=WINE_SETUP_S):
        done = wine.run(dict(self.display.env, **self.wine_env), *argv, cwd=self.home,
                        timeout=timeout)
        if check and done.returncode != 0:
            self.fail(f"{' '.join(argv)} ended with {done.returncode}: "
                      + done.stdout.decode(errors="replace")[-2000:])
        return done.returncode

    def in_prefix(self, parts):
        return os.path.join(self.prefix, *parts)

    def registered(self):
        return self.wine("wine", "reg", "query", UNINSTALL_KEY, "/v", "UninstallString",
                         check=False) == 0

    def keep(self, shot, name):
        if self.shots:
            shot.save_png(os.path.join(self.shots, name))

    def test_install_play_uninstall(self):
        self.wine("wineboot", "-i")
        self.wine("wineserver", "-w")
        self.wine("wine", self.installer, "/S")

        exe = self.in_prefix(INSTALL_DIR + ("voltaris.exe",))
        self.assertTrue(os.path.isfile(exe), "voltaris.exe is not under Program Files")
        self.assertTrue(os.path.isfile(self.in_prefix(INSTALL_DIR + ("uninstall.exe",))))
        with open(self.in_prefix(SHORTCUT), "rb") as f:
            link = f.read()
        self.assertIn("Program Files\\Voltaris\\voltaris.exe".encode("utf-16-le"), link,
                      "the Start-menu entry does not start the installed game")
        self.assertTrue(self.registered(), "no uninstaller registered with Windows")

        self.play(r"C:\Program Files\Voltaris\voltaris.exe")
        self.enlarged_on_a_big_screen(r"C:\Program Files\Voltaris\voltaris.exe")

        self.wine("wine", self.in_prefix(INSTALL_DIR + ("uninstall.exe",)), "/S")
        # The uninstaller works from a copy of itself in the temporary folder: wait for it.
        self.wine("wineserver", "-w")
        self.assertFalse(os.path.exists(self.in_prefix(INSTALL_DIR)), "the program folder stays")
        self.assertFalse(os.path.exists(self.in_prefix(SHORTCUT)), "the Start-menu entry stays")
        self.assertFalse(self.registered(), "the uninstaller stays registered")

    def play(self, exe):
        game = wine.WineGame(self.display, exe, self.wine_env)
        self.addCleanup(game.stop)
        shot = game.wait(lambda s: s if ui.menu_plain(game, s) else None,
                         "the menu shows", timeout=START_S)
        ui.assert_framed(self, game, shot)
        self.keep(shot, "windows-wine-menu.png")
        # 300 ms a tick leaves time to look at every frame.
        ui.choose_easiest(game)

        for _ in range(ATTEMPTS):
            ui.start_by_keys(game)
            shot = game.wait(lambda s: s if ui.game_screen(game, s) else None, "the game shows")
            ui.assert_first_frame(self, game, shot, LATE_TICKS)
            try:
                self.assert_held_arrow_turns(game)
                break
            except ui.Crashed:
                game.key("Escape")
                ui.wait_menu(game, "Escape leaves the crashed game")
        else:
            self.fail(f"the snake crashed in each of {ATTEMPTS} games")
        self.keep(game.shot(), "windows-wine-game.png")

        game.key("Escape")
        ui.wait_menu(game, "Escape returns to the menu")
        game.key("Escape")
        self.assertEqual(game.wait_exit(timeout=START_S), 0, game.stderr())

    def enlarged_on_a_big_screen(self, exe):
        """On a screen twice the design size the whole menu shows doubled, as on Linux."""
        # Wine's desktop keeps the screen it started on: a new X server needs a new wineserver.
        self.wine("wineserver", "-k", check=False)
        self.wine("wineserver", "-w")
        with h.Display(1600, 1200) as big:
            game = wine.WineGame(big, exe, self.wine_env)
            try:
                self.assertEqual(game.geo.scale, 2)
                game.wait(lambda s: ui.menu_plain(game, s), "the menu shows doubled",
                          timeout=START_S)
                game.key("Escape")
                self.assertEqual(game.wait_exit(timeout=START_S), 0, game.stderr())
            finally:
                game.stop()

    def assert_held_arrow_turns(self, game):
        positions = ui.head_moves(game, 2)
        heading = ui.direction(*positions)
        self.display.xdotool("keydown", "Left")
        try:
            for _ in range(TURN_TICKS):
                positions += ui.head_moves(game, 1, last=positions[-1])
                turned = ui.turn(heading, ui.direction(*positions[-2:]))
                if abs(turned) >= TURNED_DEG:
                    self.assertGreater(turned, 0, "Left turned the snake clockwise")
                    return
            self.fail(f"Left held for {TURN_TICKS} ticks did not turn the snake: {positions}")
        finally:
            self.display.xdotool("keyup", "Left")


if __name__ == "__main__":
    h.main()
