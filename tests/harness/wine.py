# @file The Windows game under wine on a private display: a quiet prefix's settings and the game.
import subprocess

from harness import process
from harness import xwindow as h

# Quiet, and without the Mono and Gecko installers or menu entries in the user's desktop.
QUIET = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}


def environment(prefix, **more):
    """The variables for wine in `prefix`, the game on wine's own window and no sound device."""
    return {"WINEPREFIX": prefix, **QUIET, "SDL_VIDEODRIVER": "windows",
            "SDL_AUDIODRIVER": "dummy", **more}


class WineGame(h.Game):
    """The Windows game (a path wine understands) as a wine process on the display."""

    launcher = ("wine",)


def run(env, *argv, cwd=None, timeout=None):
    """A wine command (wine, wineboot, wineserver) to its end, its output together, dying with
    the test."""
    return subprocess.run(list(argv), env=env, cwd=cwd, timeout=timeout, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, preexec_fn=process.die_with_parent)
