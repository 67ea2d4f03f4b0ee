#!/usr/bin/env python3
# @file The Windows installer and the installed game under wine, on a private X server.
"""The installer is run silently in a wine prefix made for each test alone: for the current
user (no elevation asked for, an older version upgraded in place) and for all users. The
installed game is started under Xvfb + openbox + wine and played by keys as on Linux
(tests/e2e), and shown on a screen twice the design size; then the uninstaller must leave
nothing of it. Everything started here ends with the test, wineserver included, and the prefix
is deleted.

Needs VOLTARIS_INSTALLER (the windows-installer target) and VOLTARIS_OLDER_INSTALLER (the
windows-installer-older target: version 0.9.0, with a file the current version does not ship).
"""

import glob
import os
import re
import shutil
import unittest

from harness import ui, wine
from harness import xwindow as h
from harness.ui import ATTEMPTS, LATE_TICKS, TURN_TICKS, TURNED_DEG

UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Voltaris"
# For all users: Program Files, the all-users Start menu, the machine's registry.
MACHINE = ("HKLM", ("drive_c", "Program Files", "Voltaris"),
           ("drive_c", "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs"))
# For the current user: the user's own programs folder, Start menu and registry (wine names the
# user's folder after the Linux user).
USER = ("HKCU", ("AppData", "Local", "Programs", "Voltaris"),
        ("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs"))
SHORTCUT = "Voltaris.lnk"
OLDER_ONLY = ("licenses", "older-only.txt")
# The version the installer under test installs.
VERSION = os.environ.get("VOLTARIS_VERSION", "")
# Making a prefix and installing take long on a first start of wine.
WINE_SETUP_S = 240
# Wine starts a program more slowly than Linux does.
START_S = 60
# Moves watched after a switch (the first may come before it), and after letting go.
SWITCH_MOVES = 5
STRAIGHT_MOVES = 4


class WineInstallTest(unittest.TestCase):
    """A fresh wine prefix and home, and a 1024 x 768 display, for each test."""

    def setUp(self):
        self.installer = self.built("VOLTARIS_INSTALLER", "windows-installer")
        self.shots = os.environ.get("VOLTARIS_WINE_SHOTS")  # where to keep README screenshots
        wine.fresh_prefix(self, WINE_SETUP_S)

    def built(self, variable, target):
        path = os.environ.get(variable, "")
        if not os.path.isfile(path):
            self.fail(f"{variable} does not name a built installer "
                      f"(cmake --build <build> --target {target})")
        return path

    def wine(self, *argv, check=True, timeout=WINE_SETUP_S):
        done = wine.run(dict(self.display.env, **self.wine_env), *argv, cwd=self.home,
                        timeout=timeout)
        if check and done.returncode != 0:
            self.fail(f"{' '.join(argv)} ended with {done.returncode}: "
                      + done.stdout.decode(errors="replace")[-2000:])
        return done

    def places(self, scope):
        """The registry key, program folder and Start-menu folder of an install for all users
        (MACHINE) or the current user (USER), as paths in the prefix."""
        hive, folder, menu = scope
        base = self.prefix
        if scope is USER:
            (base,) = [p for p in glob.glob(os.path.join(self.prefix, "drive_c", "users", "*"))
                       if os.path.basename(p) != "Public"]
        return hive + "\\" + UNINSTALL_KEY, os.path.join(base, *folder), os.path.join(base, *menu)

    def registered(self, scope, value="UninstallString"):
        """The value of the uninstall key of that scope, or None."""
        key = self.places(scope)[0]
        done = self.wine("wine", "reg", "query", key, "/v", value, check=False)
        if done.returncode != 0:
            return None
        match = re.search(value + r"\s+REG_\w+\s+(.*)", done.stdout.decode(errors="replace"))
        return match[1].strip() if match else None

    def shortcuts(self, scope):
        menu = self.places(scope)[2]
        if not os.path.isdir(menu):
            return []
        return sorted(n for n in os.listdir(menu) if "voltaris" in n.lower())

    def assert_installed(self, scope, version):
        _, folder, menu = self.places(scope)
        self.assertTrue(os.path.isfile(os.path.join(folder, "voltaris.exe")),
                        f"voltaris.exe is not in {folder}")
        self.assertTrue(os.path.isfile(os.path.join(folder, "uninstall.exe")))
        self.assertTrue(os.path.isfile(os.path.join(folder, "LICENSE.txt")), "no game licence")
        self.assertTrue(glob.glob(os.path.join(folder, "licenses", "*.txt")), "no licences")
        self.assertEqual(self.shortcuts(scope), [SHORTCUT], "not one Start-menu entry")
        with open(os.path.join(menu, SHORTCUT), "rb") as f:
            link = f.read()
        self.assertIn((self.windows_path(folder) + "\\voltaris.exe").encode("utf-16-le"), link,
                      "the Start-menu entry does not start the installed game")
        self.assertEqual(self.registered(scope, "DisplayVersion"), version,
                         "no uninstaller of this version registered with Windows")

    def uninstall(self, scope):
        _, folder, _ = self.places(scope)
        self.wine("wine", os.path.join(folder, "uninstall.exe"), "/S")
        # The uninstaller works from a copy of itself in the temporary folder: wait for it.
        self.wine("wineserver", "-w")
        self.assert_nothing_left(scope)

    def assert_nothing_left(self, scope):
        _, folder, _ = self.places(scope)
        self.assertFalse(os.path.exists(folder), "the program folder stays")
        self.assertEqual(self.shortcuts(scope), [], "the Start-menu entry stays")
        self.assertIsNone(self.registered(scope), "the uninstaller stays registered")

    def windows_path(self, path):
        relative = os.path.relpath(path, os.path.join(self.prefix, "drive_c"))
        return "C:\\" + relative.replace("/", "\\")

    def keep(self, shot, name):
        if self.shots:
            shot.save_png(os.path.join(self.shots, name))

    def play(self, exe):
        game = wine.WineGame(self.display, exe, self.wine_env)
        self.addCleanup(game.stop)
        shot = game.wait(lambda s: s if ui.menu_plain(game, s) else None,
                         "the menu shows", timeout=START_S)
        ui.assert_framed(self, game, shot)
        self.keep(shot, "windows-wine-menu.png")
        # 300 ms a tick leaves time to look at every frame.
        ui.choose_easiest(game)

        # The window's place is read with xwininfo (x11-utils).
        switching = shutil.which("xwininfo") is not None
        for _ in range(ATTEMPTS):
            ui.start_by_keys(game)
            shot = game.wait(lambda s: s if ui.game_screen(game, s) else None, "the game shows")
            ui.assert_first_frame(self, game, shot, LATE_TICKS)
            try:
                self.assert_held_arrow_turns(game)
                shot = game.shot()
                if switching:
                    self.assert_a_switch_leaves_the_game_going(game)
                break
            except ui.Crashed:
                game.key("Escape")
                ui.wait_menu(game, "Escape leaves the crashed game")
        else:
            self.fail(f"the snake crashed in each of {ATTEMPTS} games")
        self.keep(shot, "windows-wine-game.png")

        # Left in the window the switch made mid-game: the menu shows there too.
        game.key("Escape")
        ui.wait_menu(game, "Escape returns to the menu")
        if switching:
            self.assert_the_full_screen_comes_back(game)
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

    def assert_a_switch_leaves_the_game_going(self, game):
        """F11 during play, Left held: the switch hides and shows wine's window again, and still
        the game goes on in a window showing the picture area, neither paused nor the key let go
        (the snake turns on every tick); let go, it runs straight. The game stays in the window:
        under wine a second switch to a window gives it three rows too many."""
        window = self.display.xdotool("search", "--name", "Voltaris").split()[0]
        self.display.xdotool("keydown", "Left")
        try:
            game.key("F11")
            game.geo = h.wait_until(lambda: h.WindowPlace.of(self.display, window),
                                    "the game shows in a window")
            positions = ui.head_moves(game, SWITCH_MOVES)
            self.assertFalse(ui.paused(game, game.shot()), "the switch paused the game")
            # The first move may have come before the switch.
            for a, b, c in zip(positions[1:], positions[2:], positions[3:]):
                self.assertGreaterEqual(ui.turn(ui.direction(a, b), ui.direction(b, c)),
                                        TURNED_DEG, f"Left let go by the switch: {positions}")
        finally:
            self.display.xdotool("keyup", "Left")
        # Let go, the snake runs straight from the first move seen after the release on.
        after = ui.head_moves(game, STRAIGHT_MOVES)
        first = ui.direction(after[0], after[1])
        for a, b in zip(after[1:], after[2:]):
            self.assertLess(abs(ui.turn(first, ui.direction(a, b))), TURNED_DEG,
                            f"Left still held after its release: {after}")

    def assert_the_full_screen_comes_back(self, game):
        """Alt+Enter brings the menu back over the whole screen."""
        game.key("alt+Return")
        game.geo = h.Geometry(self.display.width, self.display.height)
        ui.wait_menu(game, "the menu is back over the whole screen")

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


class PerUserInstall(WineInstallTest):
    def test_without_elevation_upgrading_in_place_play_and_uninstall(self):
        with open(self.installer, "rb") as f:
            self.assertIn(b'level="asInvoker"', f.read(),
                          "the installer asks Windows for elevation before it starts")
        older = self.built("VOLTARIS_OLDER_INSTALLER", "windows-installer-older")
        _, folder, _ = self.places(USER)
        self.wine("wine", older, "/S")
        self.assert_installed(USER, "0.9.0")
        self.assertTrue(os.path.isfile(os.path.join(folder, *OLDER_ONLY)))

        self.wine("wine", self.installer, "/S")
        self.wine("wineserver", "-w")  # the older uninstaller, run by the installer
        self.assert_installed(USER, VERSION)
        self.assertFalse(os.path.exists(os.path.join(folder, *OLDER_ONLY)),
                         "a file of the older version stays after the upgrade")
        self.assert_nothing_left(MACHINE)

        self.play(self.windows_path(os.path.join(folder, "voltaris.exe")))
        self.uninstall(USER)


class AllUsersInstall(WineInstallTest):
    def test_install_play_uninstall(self):
        self.wine("wine", self.installer, "/S", "/ALLUSERS")
        self.assert_installed(MACHINE, VERSION)
        self.assert_nothing_left(USER)

        self.play(r"C:\Program Files\Voltaris\voltaris.exe")
        self.enlarged_on_a_big_screen(r"C:\Program Files\Voltaris\voltaris.exe")
        self.uninstall(MACHINE)


if __name__ == "__main__":
    h.main()
