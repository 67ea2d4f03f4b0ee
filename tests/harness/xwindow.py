# @file Runs the real game on a private X server and works it like a person: keys, mouse, looks.
"""Harness for the end-to-end tests (standard library only).

Every test script starts its own Xvfb (a free display picked by the server itself) with
openbox, starts voltaris on it, drives it with xdotool and reads screenshots taken with xwd.
Everything started here dies with the script, even when the test runner kills it outright.
"""

import contextlib
import hashlib
import importlib.util
import math
import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

from harness import probe as probing
from harness import process

# The build's own PNG reader (app/icon_picture.py), loaded by path: the harness runs from the
# source tree, where app/ is no package.
_spec = importlib.util.spec_from_file_location(
    "icon_picture",
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "icon_picture.py"))
_icon_picture = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_icon_picture)

NEEDED_TOOLS = ("Xvfb", "openbox", "xdotool", "xwd")

# The screens are drawn for this size and enlarged by whole numbers on big displays.
DESIGN_W, DESIGN_H = 800, 600

# How long the slowest expected change may take: a game tick is at most 300 ms, but a start on
# a CI machine whose cores are all busy was seen to take over 10 s. Only a failing wait lasts so
# long; a passing one returns when the change comes.
DEFAULT_WAIT_S = 30.0
POLL_S = 0.05
# Long enough for the game to have reacted to input it will ignore.
SETTLE_S = 0.4


def missing_tools():
    return [t for t in NEEDED_TOOLS if shutil.which(t) is None]


def main():
    """unittest.main, with a skip when the X tools are not installed."""
    process.main(missing_tools())


def executable(variable="VOLTARIS_EXE"):
    """The built game, or with VOLTARIS_PROBED_EXE its test build that tells each frame."""
    exe = os.environ.get(variable)
    if not exe or not os.access(exe, os.X_OK):
        raise unittest.SkipTest(f"{variable} does not name the built game")
    return exe


def artefact_dir():
    """Where screenshots of failures go (the test's build directory under ctest)."""
    d = os.environ.get("VOLTARIS_E2E_ARTEFACTS") or tempfile.gettempdir()
    os.makedirs(d, exist_ok=True)
    return d


# --- Screenshots ------------------------------------------------------------------------------


class Shot:
    """One picture of the whole X screen, as xwd gives it (24-bit colour in 3 or 4 bytes)."""

    def __init__(self, data):
        # xwd's header: 25 big-endian 32-bit words, then the window name, then the colour map.
        words = struct.unpack(">25I", data[:100])
        header_size, depth, self.width, self.height = words[0], words[3], words[4], words[5]
        byte_order, bits_per_pixel, self._pitch = words[7], words[11], words[12]
        ncolors = words[19]
        if depth != 24 or bits_per_pixel not in (24, 32):
            raise ValueError(f"expected a 24-bit screen, got depth {depth}, {bits_per_pixel} bpp")
        self._bpp = bits_per_pixel // 8
        # Byte offsets of red, green and blue inside a pixel.
        shifts = [(m & -m).bit_length() - 1 for m in words[14:17]]
        self._offsets = [s // 8 if byte_order == 0 else self._bpp - 1 - s // 8 for s in shifts]
        start = header_size + ncolors * 12
        self._pixels = data[start : start + self._pitch * self.height]

    def px(self, x, y):
        """(red, green, blue) of the screen pixel at x, y."""
        i = y * self._pitch + x * self._bpp
        p, (r, g, b) = self._pixels, self._offsets
        return p[i + r], p[i + g], p[i + b]

    def rgb_row(self, x, y, w):
        """w pixels of row y from x on, as red, green, blue bytes."""
        n = self._bpp
        start = y * self._pitch + x * n
        raw = self._pixels[start : start + w * n]
        out = bytearray(w * 3)
        for channel, offset in enumerate(self._offsets):
            out[channel::3] = raw[offset::n]
        return bytes(out)

    def region(self, x, y, w, h):
        """The bytes of a rectangle, for comparing two pictures of the same place."""
        return b"".join(self.rgb_row(x, y + r, w) for r in range(h))

    def save_png(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)  # no filter
            rows += self.rgb_row(0, y, self.width)

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body)))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                    chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


class Picture:
    """A design picture (8-bit RGB or RGBA PNG, not interlaced), to compare the screen with."""

    def __init__(self, path):
        self.width, self.height, self._channels, self._rows = _icon_picture.decode_png(path)

    def px(self, x, y):
        i = x * self._channels
        return tuple(self._rows[y][i : i + 3])

    def rgb_rows(self, x=0, y=0, w=None, h=None):
        """A rectangle of the picture as rows of red, green, blue bytes."""
        w = self.width - x if w is None else w
        h = self.height - y if h is None else h
        rows = []
        for row in self._rows[y : y + h]:
            if self._channels == 3:
                rows.append(bytes(row[x * 3 : (x + w) * 3]))
            else:
                rgb = bytearray(w * 3)
                for c in range(3):
                    rgb[c::3] = row[x * 4 + c : (x + w) * 4 : 4]
                rows.append(bytes(rgb))
        return rows


def near(colour, want, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


# --- The X server -----------------------------------------------------------------------------


class Display:
    """A private Xvfb with openbox on it. Use as a context manager."""

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self._procs = []
        self.env = None
        self.name = None
        self.last_shot = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _spawn(self, argv, env=None, **kw):
        p = subprocess.Popen(argv, env=env, preexec_fn=process.die_with_parent, **kw)
        self._procs.append(p)
        return p

    def _start(self):
        read_fd, write_fd = os.pipe()
        try:
            # -displayfd: the server takes the first free display and tells us which.
            xvfb = self._spawn(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                 f"{self.width}x{self.height}x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_fd)
            write_fd = -1
            number = b""
            deadline = time.monotonic() + DEFAULT_WAIT_S
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or xvfb.poll() is not None:
                    raise RuntimeError("Xvfb did not start")
                chunk = os.read(read_fd, 16)
                if not chunk:
                    raise RuntimeError("Xvfb did not report its display")
                number += chunk
        finally:
            os.close(read_fd)
            if write_fd >= 0:
                os.close(write_fd)
        self.name = ":" + number.decode().strip()
        # The game's scale fixed at the whole number the pixel checks are written for; a test
        # of the largest scale that fits unsets it (VOLTARIS_SCALE="").
        self.env = dict(os.environ, DISPLAY=self.name, SDL_AUDIODRIVER="dummy",
                        VOLTARIS_SCALE=str(Geometry(self.width, self.height).scale))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)
        wait_until(lambda: self._xdotool_ok("getdisplaygeometry"), "the X server answers")
        self._spawn(["openbox", "--sm-disable"], env=self.env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Desktops exist only once a window manager has taken over the screen.
        wait_until(lambda: self._xdotool_ok("get_num_desktops"), "openbox manages the screen")

    def close(self):
        for p in reversed(self._procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self._procs.clear()

    def _xdotool_ok(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def xdotool(self, *args, check=True):
        """Runs xdotool on this display; with check=False a search that finds nothing gives
        an empty answer instead of an error."""
        out = subprocess.run(["xdotool", *map(str, args)], env=self.env, check=check,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        return out.stdout.strip()

    @contextlib.contextmanager
    def held(self, key):
        """Holds key down on this display for the with-block, released however it ends."""
        self.xdotool("keydown", key)
        try:
            yield
        finally:
            self.xdotool("keyup", key)

    def shot(self):
        data = subprocess.run(["xwd", "-root", "-silent"], env=self.env, check=True,
                              stdout=subprocess.PIPE).stdout
        self.last_shot = Shot(data)
        return self.last_shot

    def spawn(self, argv, extra_env=None, **kw):
        """Starts another X client on this display; it is stopped with the display."""
        env = dict(self.env, **(extra_env or {}))
        return self._spawn(argv, env=env, **kw)


def wait_until(predicate, what, timeout=DEFAULT_WAIT_S, display=None):
    """Polls predicate until it gives a true value, which it returns. On time-out the test fails
    naming what it waited for, and the last screenshot is kept for a look."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            note = ""
            if display is not None and display.last_shot is not None:
                path = os.path.join(artefact_dir(), "failed-" + _slug(what) + ".png")
                display.last_shot.save_png(path)
                note = f" (last screen: {path})"
            raise AssertionError(f"timed out after {timeout:g} s waiting until {what}{note}")
        time.sleep(POLL_S)


def _slug(text):
    return "".join(c if c.isalnum() else "-" for c in text)[:60]


# --- The game ---------------------------------------------------------------------------------


class Geometry:
    """Where the 800 x 600 picture area lands on a screen: centred, at the whole-number scale the
    Display fixes (VOLTARIS_SCALE): 2 on screens at least twice the design size both ways."""

    def __init__(self, width, height):
        self.scale = max(1, min(width // DESIGN_W, height // DESIGN_H))
        self.left = (width // self.scale - DESIGN_W) // 2
        self.top = (height // self.scale - DESIGN_H) // 2

    def at(self, x, y):
        """Screen pixel of the top-left of picture-area pixel x, y."""
        return (self.left + x) * self.scale, (self.top + y) * self.scale

    def middle(self, x, y):
        sx, sy = self.at(x, y)
        return sx + self.scale // 2, sy + self.scale // 2

    def box(self, x, y, w, h):
        return (*self.at(x, y), w * self.scale, h * self.scale)


# The game screen with its frame and title, which the full screen's own scale fits whole.
WHOLE_W, WHOLE_H = 889, 689


class FittedGeometry:
    """Where the picture area lands at a scale of any size: logical pixel n starts at device
    pixel edge(n), as the game rounds its edges; the picture area's corner is logical (left,
    top)."""

    def __init__(self, factor, left=0, top=0, origin=(0, 0)):
        # origin: the screen pixel that shows the frame's device pixel (0, 0).
        self.factor, self.left, self.top = factor, left, top
        self.origin = origin

    def in_window(self, client):
        """The same picture area in the game's window, whose client area (x, y, w, h) shows it
        in its middle at the largest scale that fits."""
        x, y, w, hgt = client
        factor = max(1.0, min(w / DESIGN_W, hgt / DESIGN_H))
        geo = FittedGeometry(factor, self.left, self.top)
        shown_w = geo.edge(self.left + DESIGN_W) - geo.edge(self.left)
        shown_h = geo.edge(self.top + DESIGN_H) - geo.edge(self.top)
        geo.origin = (x + (w - shown_w) // 2 - geo.edge(self.left),
                      y + (hgt - shown_h) // 2 - geo.edge(self.top))
        return geo

    @classmethod
    def on_display(cls, width, height):
        """At the scale the game chooses itself (VOLTARIS_SCALE unset): the largest, fractional
        too, at which the game screen fits; the logical screen is the display divided by it,
        and the screens centre the picture area on it."""
        geo = cls(max(1.0, min(width / WHOLE_W, height / WHOLE_H)))
        geo.logical_w, geo.logical_h = geo._logical(width), geo._logical(height)
        geo.left = int(math.floor((geo.logical_w - DESIGN_W) / 2 + 0.5))
        geo.top = int(math.floor((geo.logical_h - DESIGN_H) / 2 + 0.5))
        return geo

    def edge(self, n):
        return int(math.floor(n * self.factor + 0.5))

    def _logical(self, device):
        n = int(device / self.factor)
        while self.edge(n + 1) <= device:
            n += 1
        while n > 0 and self.edge(n) > device:
            n -= 1
        return n

    def at(self, x, y):
        """Screen pixel of the top-left of picture-area pixel x, y."""
        return (self.origin[0] + self.edge(self.left + x),
                self.origin[1] + self.edge(self.top + y))

    def middle(self, x, y):
        """Screen pixel in the middle of picture-area pixel x, y."""
        lx, ly = self.left + x, self.top + y
        return (self.origin[0] + (self.edge(lx) + self.edge(lx + 1) - 1) // 2,
                self.origin[1] + (self.edge(ly) + self.edge(ly + 1) - 1) // 2)

    def box(self, x, y, w, h):
        """Screen rectangle of a picture-area rectangle."""
        x0, y0 = self.at(x, y)
        x1, y1 = self.at(x + w, y + h)
        return x0, y0, x1 - x0, y1 - y0


class WindowPlace:
    """Where the picture area lands in the game's window (F11): the client area's corner on the
    screen and the window's scale, in the shape of Geometry."""

    def __init__(self, x, y, scale):
        self.x, self.y, self.scale = x, y, scale

    def at(self, x, y):
        return self.x + x * self.scale, self.y + y * self.scale

    middle = Geometry.middle
    box = Geometry.box

    @classmethod
    def of(cls, display, window):
        """The window's place now, read with xwininfo; None while it is not a window showing
        the picture area at a whole scale."""
        out = subprocess.run(["xwininfo", "-id", str(window)], env=display.env,
                             stdout=subprocess.PIPE, text=True, check=True).stdout
        field = {}
        for line in out.splitlines():
            name, _, value = line.strip().partition(":")
            field[name] = value.strip()
        x, y = int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])
        w, hgt = int(field["Width"]), int(field["Height"])
        scale = w // DESIGN_W
        if scale < 1 or (w, hgt) != (DESIGN_W * scale, DESIGN_H * scale):
            return None
        return cls(x, y, scale)


class Game:
    """The game running on a Display; stderr goes to a file for the checks of start-up errors.
    With probed, the test build that tells each frame it shows (self.probe; None otherwise)."""

    # What the executable is started through (wine, for the Windows game).
    launcher = ()

    def __init__(self, display, exe=None, extra_env=None, probed=False):
        self.display = display
        self.geo = Geometry(display.width, display.height)
        self._err = tempfile.TemporaryFile()
        if probed:
            exe = exe or executable("VOLTARIS_PROBED_EXE")
        self.proc = display.spawn([*self.launcher, exe or executable()], extra_env=extra_env,
                                  stdout=subprocess.PIPE if probed else subprocess.DEVNULL,
                                  stderr=self._err)
        self.probe = probing.Probe(self.proc.stdout) if probed else None

    def stderr(self):
        self._err.flush()
        self._err.seek(0)
        return self._err.read().decode(errors="replace")

    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=DEFAULT_WAIT_S):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the game still runs {timeout:g} s later") from None

    # Looking.

    def shot(self):
        if not self.running():
            raise AssertionError(f"the game has ended (code {self.proc.returncode}): "
                                 + self.stderr())
        return self.display.shot()

    def px(self, shot, x, y):
        """Colour at picture-area pixel x, y (the middle of it on enlarged screens)."""
        return shot.px(*self.geo.middle(x, y))

    def region(self, shot, x, y, w, h):
        """A digest of a picture-area rectangle, to tell whether two looks of it are the same."""
        return hashlib.blake2b(shot.region(*self.geo.box(x, y, w, h)),
                               digest_size=16).hexdigest()

    def mismatch(self, shot, x, y, rows):
        """How many pixels of the rectangle at picture-area x, y differ from rows (design-size
        rows of red, green, blue bytes): exactly at scale 1; above it, drawn at the screen's
        resolution, as ScaledLooks judges."""
        if self.geo.scale != 1:
            return ScaledLooks.mismatch(self, shot, x, y, rows)
        sx, sy = self.geo.at(x, y)
        bad = 0
        for j, want in enumerate(rows):
            got = shot.rgb_row(sx, sy + j, len(want) // 3)
            if got != want:
                bad += sum(1 for i in range(0, len(want), 3) if got[i : i + 3] != want[i : i + 3])
        return bad

    def count(self, shot, x, y, w, h, wanted):
        """Pixels of a picture-area rectangle (at design size) that satisfy wanted."""
        return sum(1 for yy in range(h) for xx in range(w)
                   if wanted(self.px(shot, x + xx, y + yy)))

    def wait(self, predicate, what, timeout=DEFAULT_WAIT_S):
        """Polls predicate(shot) on fresh screenshots."""
        return wait_until(lambda: predicate(self.shot()), what, timeout, self.display)

    # Working it.

    def move(self, x, y):
        """Moves the pointer to picture-area pixel x, y (the middle of it on enlarged screens)."""
        sx, sy = self.geo.at(x, y)
        self.display.xdotool("mousemove", sx + self.geo.scale // 2, sy + self.geo.scale // 2)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.display.xdotool("click", button)

    def double_click(self, x, y, button=1):
        """Two clicks well within the desktop's double-click time."""
        self.move(x, y)
        self.display.xdotool("click", "--repeat", 2, "--delay", 80, button)

    def clicks_apart(self, points, seconds, button=1):
        """Clicks on each picture-area point in turn, seconds apart, in one run of xdotool."""
        args = []
        for x, y in points:
            sx, sy = self.geo.at(x, y)
            if args:
                args += ["sleep", seconds]
            args += ["mousemove", sx + self.geo.scale // 2, sy + self.geo.scale // 2,
                     "click", button]
        self.display.xdotool(*args)

    def key(self, *names):
        self.display.xdotool("key", "--delay", 60, *names)

    def key_down(self, name):
        self.display.xdotool("keydown", name)

    def key_up(self, name):
        self.display.xdotool("keyup", name)

    def type(self, text):
        self.display.xdotool("type", "--delay", 60, text)

    def stop(self):
        if self.running():
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self._err.close()


class ScaledLooks:
    """Looks at a screen drawn at a scale above 1, through the geometry in self.geo. Drawn at the
    screen's resolution, a picture's edges and a text's strokes blend over device pixels: a
    look matches the design's when all but a few of its pixels, each read in the middle of its
    logical pixel, are near the design's colour. That tells pictures and places apart (an entry
    lit or plain: 3-4 % against 70-80 %), not texts: a text drawn by the font at the scale
    differs from its scale-1 look in 7-14 % of its pixels, as much as another word does, so a
    text is told by its change."""

    # Of a look's pixels, how many in a hundred may differ, and by how much a channel may.
    SPARE_PERCENT = 8
    TOLERANCE = 48

    def mismatch(self, shot, x, y, rows):
        bad = total = 0
        for j, want in enumerate(rows):
            for i in range(0, len(want), 3):
                sx, sy = self.geo.middle(x + i // 3, y + j)
                if not (0 <= sx < shot.width and 0 <= sy < shot.height):
                    # A look taken while the window was still being resized: not this one.
                    return sum(len(r) // 3 for r in rows)
                got = shot.px(sx, sy)
                total += 1
                if any(abs(a - b) > ScaledLooks.TOLERANCE for a, b in zip(got, want[i : i + 3])):
                    bad += 1
        return max(0, bad - total * ScaledLooks.SPARE_PERCENT // 100)


class FittedGame(ScaledLooks, Game):
    """The game at the scale it chooses itself, looked at and worked through FittedGeometry."""

    def __init__(self, display, exe=None, extra_env=None):
        super().__init__(display, exe, dict(extra_env or {}, VOLTARIS_SCALE=""))
        self.geo = FittedGeometry.on_display(display.width, display.height)

    def move(self, x, y):
        self.display.xdotool("mousemove", *self.geo.middle(x, y))


@contextlib.contextmanager
def running_game(display, **kw):
    game = Game(display, **kw)
    try:
        yield game
    finally:
        game.stop()


class WindowTestCase(unittest.TestCase):
    """One 1024 x 768 display for the whole class, a freshly started game for every test, with
    game_env added to its environment; with probed, the test build that tells each frame."""

    game_env = None
    probed = False

    @classmethod
    def setUpClass(cls):
        cls.display = Display(1024, 768).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        # A pointer left over an entry by the test before would light it at once.
        self.display.xdotool("mousemove", 0, 0)
        self.game = Game(self.display, extra_env=self.game_env, probed=self.probed)
        self.addCleanup(self.game.stop)
