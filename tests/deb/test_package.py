#!/usr/bin/env python3
# @file The Debian package as a maintainer checks it and as a user gets it: installed, played, purged.
"""test_package.py voltaris_<version>_<arch>.deb

PackageChecks looks inside the file: lintian with no error or warning (overrides, each with its
reason, live in the package), appstreamcli validate-tree (offline) and desktop-file-validate on
the unpacked tree, and the files a Debian system expects. InstallPlayPurge installs the file
with apt on this machine (root only), plays the installed /usr/games/voltaris under Xvfb as
tests/e2e does, then purges the package and finds none of its files left.
"""

import glob
import gzip
import os
import re
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

from harness import process, ui
from harness import xwindow as h

DEB = None  # the package file, from the command line
PROGRAM = "usr/games/voltaris"
DESKTOP_ENTRY = "usr/share/applications/voltaris.desktop"
METAINFO_DIR = "usr/share/metainfo"
DOC = "usr/share/doc/voltaris"
MAN_PAGE = "usr/share/man/man6/voltaris.6.gz"
ICON_SIZES = (16, 32, 64, 128, 256)
APT_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive")


def run(*argv, check=True):
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if check and done.returncode != 0:
        raise AssertionError(f"{' '.join(argv)} ended with {done.returncode}:\n{done.stdout}")
    return done


def field(name):
    return run("dpkg-deb", "--field", DEB, name).stdout.strip()


class PackageChecks(process.TreeTestCase):
    tree_prefix = "voltaris-deb-"

    @classmethod
    def fill(cls, tree):
        run("dpkg-deb", "--extract", DEB, tree)

    def test_lintian_finds_no_error_and_no_warning(self):
        out = run("lintian", "--fail-on", "none", DEB).stdout
        serious = [line for line in out.splitlines() if re.match(r"[EW]: ", line)]
        self.assertEqual(serious, [], out)

    def test_appstream_and_desktop_entry_validate(self):
        (metainfo,) = glob.glob(self.path(f"{METAINFO_DIR}/*.metainfo.xml"))
        for argv in (("appstreamcli", "validate", "--no-net", metainfo),
                     ("appstreamcli", "validate-tree", "--no-net", self.tree),
                     ("desktop-file-validate", self.path(DESKTOP_ENTRY))):
            with self.subTest(" ".join(argv[:2])):
                out = run(*argv, check=False)
                self.assertEqual(out.returncode, 0, out.stdout)
                self.assertNotRegex(out.stdout, r"(?m)^[EW]: ", out.stdout)

    def test_files_a_debian_system_expects(self):
        self.assertTrue(os.access(self.path(PROGRAM), os.X_OK), "no /usr/games/voltaris")
        for size in ICON_SIZES:
            icon = h.Picture(self.path(f"usr/share/icons/hicolor/{size}x{size}/apps/voltaris.png"))
            self.assertEqual((icon.width, icon.height), (size, size))
        with gzip.open(self.path(MAN_PAGE), "rt", encoding="utf-8") as f:
            self.assertRegex(f.read(), r'(?m)^\.TH VOLTARIS 6 ')
        with open(self.path(f"{DOC}/copyright"), encoding="utf-8") as f:
            copyright_text = f.read()
        self.assertTrue(copyright_text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        for licence in ("Expat", "OFL-1.1", "Zlib", "FTL", "GPL-2+", "libpng-2.0"):
            self.assertIn(f"\nLicense: {licence}\n", copyright_text, f"{licence}'s text")
        # The dependencies come from the program (dpkg-shlibdeps), not from a list.
        depends = field("Depends")
        for library in ("libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libpng16-16", "libc6"):
            self.assertIn(library, depends)
        self.assertEqual((field("Section"), field("Priority")), ("games", "optional"))

    def test_one_version_in_package_changelog_and_metainfo(self):
        version = field("Version")
        self.assertEqual(os.path.basename(DEB).split("_")[1], version)
        with gzip.open(self.path(f"{DOC}/changelog.gz"), "rt", encoding="utf-8") as f:
            self.assertEqual(f.readline(), f"voltaris ({version}) unstable; urgency=medium\n")
        (metainfo,) = os.listdir(self.path(METAINFO_DIR))
        root = ET.parse(os.path.join(self.path(METAINFO_DIR), metainfo)).getroot()
        self.assertEqual(metainfo, root.findtext("id") + ".metainfo.xml")
        newest = root.find("releases/release")
        self.assertEqual(newest.get("version"), version)
        self.assertEqual(root.findtext("launchable"), os.path.basename(DESKTOP_ENTRY))


class InstallPlayPurge(unittest.TestCase):
    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("installing with apt needs root")
        if run("dpkg-query", "-W", "voltaris", check=False).returncode == 0:
            self.skipTest("a voltaris package is installed already: purge it first")

    def test_installed_game_plays_and_purge_leaves_nothing(self):
        self.addCleanup(run, "apt-get", "purge", "-y", "voltaris", check=False)
        subprocess.run(["apt-get", "install", "-y", "-q", "--no-install-recommends",
                        os.path.abspath(DEB)], env=APT_ENV, check=True,
                       stdout=subprocess.DEVNULL)
        owned = run("dpkg", "-L", "voltaris").stdout.split()
        self.assertIn("/" + PROGRAM, owned)
        files = [p for p in owned if not os.path.isdir(p)]
        # Directories only this package has, such as its documentation folder.
        own_dirs = [p for p in owned if os.path.isdir(p) and "voltaris" in os.path.basename(p)]

        self.play("/" + PROGRAM)

        subprocess.run(["apt-get", "purge", "-y", "-q", "voltaris"], env=APT_ENV, check=True,
                       stdout=subprocess.DEVNULL)
        self.assertNotEqual(run("dpkg-query", "-W", "voltaris", check=False).returncode, 0,
                            "dpkg still knows the package")
        left = [p for p in files + own_dirs if os.path.lexists(p)]
        self.assertEqual(left, [], "files of the package stay after the purge")

    def play(self, exe):
        """The menu, a game started at the slowest difficulty and watched for a few moves,
        Escape back to the menu, Escape to end with success."""
        with h.Display(1024, 768) as display, h.running_game(display, exe=exe) as game:
            shot = game.wait(lambda s: s if ui.menu_plain(game, s) else None, "the menu shows")
            ui.assert_framed(self, game, shot)
            ui.choose_easiest(game)
            ui.start_by_keys(game)
            try:
                ui.head_moves(game, 3)
            except ui.Crashed:  # a random zone in the way: a game played all the same
                pass
            game.key("Escape")
            ui.wait_menu(game, "Escape returns to the menu")
            game.key("Escape")
            self.assertEqual(game.wait_exit(), 0, game.stderr())


if __name__ == "__main__":
    if len(sys.argv) < 2 or not sys.argv[1].endswith(".deb"):
        sys.exit(__doc__)
    DEB = sys.argv.pop(1)
    h.main()
