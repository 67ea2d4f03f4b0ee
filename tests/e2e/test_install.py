#!/usr/bin/env python3
# @file The install: files in their places, a valid desktop entry, and the installed game runs.
import os
import shlex
import shutil
import subprocess
import unittest

from harness import process, ui
from harness import xwindow as h

BINARY = os.path.join("bin", "voltaris")
DESKTOP_ENTRY = os.path.join("share", "applications", "voltaris.desktop")
ICON = os.path.join("share", "icons", "hicolor", "32x32", "apps", "voltaris.png")


class InstallTest(process.TreeTestCase):
    tree_prefix = "voltaris-install-"

    @classmethod
    def fill(cls, tree):
        build = os.environ.get("VOLTARIS_BUILD_DIR")
        if not build:
            raise unittest.SkipTest("VOLTARIS_BUILD_DIR does not name the build directory")
        cmake = os.environ.get("CMAKE_COMMAND", "cmake")
        subprocess.run([cmake, "--install", build, "--prefix", tree], check=True,
                       stdout=subprocess.DEVNULL)

    def desktop_entry(self):
        with open(self.path(DESKTOP_ENTRY), encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[0], "[Desktop Entry]")
        return dict(line.split("=", 1) for line in lines[1:] if "=" in line)

    def test_files_land_where_a_desktop_looks_for_them(self):
        self.assertTrue(os.access(self.path(BINARY), os.X_OK))
        icon = h.Picture(self.path(ICON))
        self.assertEqual((icon.width, icon.height), (32, 32))
        entry = self.desktop_entry()
        self.assertEqual(entry["Icon"], "voltaris")  # the icon's file name, found by theme
        # The command must start the program installed here, whatever prefix was chosen at
        # install time: a full path to it, or its bare name looked up on PATH.
        program = shlex.split(entry["Exec"])[0]
        if os.path.isabs(program):
            self.assertEqual(program, self.path(BINARY))
        else:
            self.assertEqual(shutil.which(program, path=self.path("bin")), self.path(BINARY))

    def test_desktop_entry_passes_the_validator(self):
        validator = shutil.which("desktop-file-validate")
        if validator is None:
            self.skipTest("desktop-file-validate is not installed (desktop-file-utils)")
        out = subprocess.run([validator, self.path(DESKTOP_ENTRY)], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True)
        self.assertEqual((out.returncode, out.stdout), (0, ""))

    def test_installed_program_shows_its_menu_and_ends_on_escape(self):
        # Pictures and the font are built in, so the installed file runs on its own.
        with h.Display(1024, 768) as display, h.running_game(
                display, exe=self.path(BINARY)) as g:
            ui.wait_menu(g)
            g.key("Escape")
            self.assertEqual(g.wait_exit(), 0, g.stderr())


if __name__ == "__main__":
    h.main()
