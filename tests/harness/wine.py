# @file The Windows game under wine on a private display: a quiet prefix's settings, a fresh
# prefix for a test, and the game.
import os
import shutil
import subprocess
import tempfile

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


def fresh_prefix(test, timeout):
    """For a test's setUp: a home of its own (test.home) holding a new wine prefix
    (test.prefix), a 1024 x 768 display (test.display) and wine's variables for both
    (test.wine_env); all of it goes when the test ends."""
    test.home = tempfile.mkdtemp(prefix="voltaris-wine-")
    test.addCleanup(shutil.rmtree, test.home, ignore_errors=True)
    test.prefix = os.path.join(test.home, "prefix")
    test.display = h.Display(1024, 768).__enter__()
    test.addCleanup(test.display.close)
    # No menu entries or files land in the real home (winemenubuilder off); no Mono or Gecko
    # prompts (mscoree, mshtml off).
    test.wine_env = environment(test.prefix, HOME=test.home)
    env = dict(test.display.env, **test.wine_env)
    test.addCleanup(run, env, "wineserver", "-k", cwd=test.home, timeout=timeout)
    for argv in (("wineboot", "-i"), ("wineserver", "-w")):
        done = run(env, *argv, cwd=test.home, timeout=timeout)
        if done.returncode != 0:
            test.fail(f"{' '.join(argv)} ended with {done.returncode}: "
                      + done.stdout.decode(errors="replace")[-2000:])


def run(env, *argv, cwd=None, timeout=None):
    """A wine command (wine, wineboot, wineserver) to its end, its output together, dying with
    the test."""
    return subprocess.run(list(argv), env=env, cwd=cwd, timeout=timeout, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, preexec_fn=process.die_with_parent)
