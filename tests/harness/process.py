# @file What every test program shares: started processes that die with it, a temporary tree
# of files for a test class, and its main.
import ctypes
import os
import shutil
import signal
import sys
import tempfile
import unittest

# ctest's code for a skipped test (SKIP_RETURN_CODE in the CMakeLists.txt files).
SKIP = 77

_PR_SET_PDEATHSIG = 1


def die_with_parent():
    """For preexec_fn: if the test is killed (a ctest timeout sends SIGKILL), the kernel kills
    the child too, so no X server, game, wine or browser is left behind."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


class TreeTestCase(unittest.TestCase):
    """A test class that looks at one tree of files, made once in a temporary folder by
    fill(tree) (an install, an unpacked package) and removed after the class's last test."""

    tree_prefix = "voltaris-tree-"

    @classmethod
    def fill(cls, tree):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        cls.tree = tempfile.mkdtemp(prefix=cls.tree_prefix)
        cls.addClassCleanup(shutil.rmtree, cls.tree, ignore_errors=True)
        cls.fill(cls.tree)

    def path(self, relative):
        return os.path.join(self.tree, relative)


def _raise_on_signal(signum, frame):
    raise SystemExit(128 + signum)


def main(missing, time_limit_s=None):
    """unittest.main, or a skip (77) naming the tools in `missing` that are not installed. A
    polite kill, or the end of time_limit_s, becomes an exception, so that cleanups still run."""
    if missing:
        print("skipped: not installed: " + ", ".join(missing), file=sys.stderr)
        sys.exit(SKIP)
    signal.signal(signal.SIGTERM, _raise_on_signal)
    if time_limit_s:
        signal.signal(signal.SIGALRM, _raise_on_signal)
        signal.alarm(time_limit_s)
    unittest.main(verbosity=2)
