#!/usr/bin/env python3
# @file The game in a window: F11 and Alt+Enter switch between the full screen and a decorated
# window showing only the picture area, mid-game and on the menu, both keys both ways.
import re
import shutil
import subprocess
import time

import test_game
from harness import ui
from harness import xwindow as h

TITLE = "Voltaris ...nabitá hra"
ICON_SIZE = (32, 32)
# The easiest difficulty, which the game tests choose for every game.
TICK_S = 0.3
# How late the game's timer may wake on a busy machine, in seconds: half the tick a missed or
# doubled tick would shift the beat by.
BEAT_SLACK = TICK_S / 2
# A held Left turns the snake this many degrees a tick, as the game tells its heading.
TURN_DEG = 30


class WindowPlay(test_game.GamePlay):
    """Switching and reading the game's window as the window manager sees it."""

    def setUp(self):
        if shutil.which("xprop") is None or shutil.which("xwininfo") is None:
            self.skipTest("xprop and xwininfo are not installed (x11-utils)")
        super().setUp()
        self.full_geo = self.game.geo
        self.window = self.game_window()

    def xprop(self, prop):
        return subprocess.run(["xprop", "-id", self.window, prop], env=self.display.env,
                              stdout=subprocess.PIPE, text=True, check=True).stdout

    def numbers(self, prop, root=False):
        args = ["-root"] if root else ["-id", self.window]
        out = subprocess.run(["xprop", *args, prop], env=self.display.env,
                             stdout=subprocess.PIPE, text=True, check=True).stdout
        return [int(n) for n in re.findall(r"-?\d+", out.split("=", 1)[-1])]

    def client_area(self):
        """(x, y, width, height) of the window's own area on the screen."""
        out = subprocess.run(["xwininfo", "-id", self.window], env=self.display.env,
                             stdout=subprocess.PIPE, text=True, check=True).stdout

        def field(name):
            return int(re.search(name + r":\s+(-?\d+)", out).group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def expected_scale(self):
        """The largest whole scale whose framed window fits the desktop's work area."""
        left, right, top, bottom = self.numbers("_NET_FRAME_EXTENTS")
        _, _, work_w, work_h = self.numbers("_NET_WORKAREA", root=True)[:4]
        return max(1, min((work_w - left - right) // h.DESIGN_W,
                          (work_h - top - bottom) // h.DESIGN_H))

    def switch(self, keys, windowed):
        """Presses the keys and waits until the window has settled as a window or full screen;
        the screens' helpers then look at the picture there. Returns the client area."""
        self.game.key(keys)
        d = self.display

        def settled():
            area = self.client_area()
            if windowed:
                framed = any(self.numbers("_NET_FRAME_EXTENTS"))
                s = self.expected_scale() if framed else 0
                return area if framed and area[2:] == (h.DESIGN_W * s, h.DESIGN_H * s) else None
            return area if area == (0, 0, d.width, d.height) else None

        area = h.wait_until(settled, "the window settles " + ("as a window" if windowed
                                                               else "over the whole screen"))
        self.game.geo = (h.WindowPlace(area[0], area[1], area[2] // h.DESIGN_W) if windowed
                         else self.full_geo)
        return area

    def in_taskbar(self):
        return "_NET_WM_STATE_SKIP_TASKBAR" not in self.xprop("_NET_WM_STATE")


class MenuInAWindow(WindowPlay):
    def test_the_window_shows_the_picture_area_keeps_its_place_and_takes_the_mouse(self):
        g, d = self.game, self.display
        ui.wait_menu(g)
        full = g.shot()
        picture = g.region(full, 0, 0, h.DESIGN_W, h.DESIGN_H)
        self.assertFalse(self.in_taskbar(), "full screen shows in the taskbar")

        x, y, w, hgt = self.switch("F11", windowed=True)
        # Decorated, with the front screen's title and icon, in the taskbar like any window.
        left, right, top, bottom = self.numbers("_NET_FRAME_EXTENTS")
        self.assertGreater(top, 0, "no title bar")
        self.assertIn(f'"{TITLE}"', self.xprop("_NET_WM_NAME"))
        self.assertEqual(tuple(self.numbers("_NET_WM_ICON")[:2]), ICON_SIZE)
        self.assertTrue(self.in_taskbar(), "the window has no taskbar entry")
        # The first time, in the middle of the desktop, frame and all.
        self.assertEqual((x - left, y - top),
                         ((d.width - (w + left + right)) // 2, (d.height - (hgt + top + bottom)) // 2))
        # Only the picture area, exactly as the full screen showed it.
        g.wait(lambda s: g.region(s, 0, 0, h.DESIGN_W, h.DESIGN_H) == picture,
               "the window shows the full screen's picture area")

        # Moved by the player, it is found there again after a spell in full screen.
        d.xdotool("windowmove", self.window, 40, 60)
        moved = h.wait_until(lambda: (lambda a: a if a[:2] != (x, y) else None)(
            self.client_area()), "the window moves")
        self.switch("alt+Return", windowed=False)
        g.wait(lambda s: s.region(0, 0, d.width, d.height) == full.region(0, 0, d.width, d.height),
               "full screen looks as before")
        self.assertFalse(self.in_taskbar(), "full screen shows in the taskbar")
        self.assertEqual(self.switch("alt+Return", windowed=True), moved)

        # The mouse in the window works the menu.
        ui.open_settings(g)
        self.switch("F11", windowed=False)
        g.wait(lambda s: ui.page_shown(g, s), "the settings page shows in full screen")



class WindowModeTest(MenuInAWindow, h.WindowTestCase):
    def test_a_game_keeps_its_beat_and_a_held_left_through_both_keys_both_ways(self):
        g = self.game

        def tick_seen():
            """Waits for the game's next tick as the game tells it. Returns when the tick came at
            the earliest and latest (the last moment its frame had not come, the moment it did)
            and the index of its frame. Frames that move nothing (a switch's repaint) are no
            tick."""
            n, last = g.probe.count(), g.probe.latest().head
            earliest = time.monotonic()
            while True:
                frames = g.probe.since(n, h.DEFAULT_WAIT_S)
                for k, f in enumerate(frames):
                    if f.over:
                        raise ui.Crashed()
                    if f.head != last:
                        return earliest, time.monotonic(), n + k
                n += len(frames)
                earliest = time.monotonic()

        def ticks_between(first, last):
            """The headings of the ticks from frame first to frame last, both included."""
            frames = g.probe.since(first, h.DEFAULT_WAIT_S)[: last - first + 1]
            return [f.heading for f, before in zip(frames[1:], frames) if f.head != before.head]

        def scenario(switches):
            # Held, Left circles the snake, which then never meets a wall however long the
            # switches take on a busy machine; and it must keep turning through them.
            with self.display.held("Left"):
                heading = g.probe.latest().heading
                h.wait_until(lambda: g.probe.latest().over or
                             g.probe.latest().heading != heading, "Left turns the snake")
                a0, b0, i0 = tick_seen()
                for keys, windowed in switches:
                    self.switch(keys, windowed)
                a1, b1, i1 = tick_seen()
            headings = [g.probe.since(i0, 1)[0].heading] + ticks_between(i0, i1)
            turns = [(b - a) % 360 for a, b in zip(headings, headings[1:])]
            self.assertEqual(set(turns), {TURN_DEG}, f"headings tick by tick: {headings}")
            # As many ticks as the time between allowed for: none missed, none doubled.
            beat = len(turns) * TICK_S
            self.assertTrue(a1 - b0 - BEAT_SLACK <= beat <= b1 - a0 + BEAT_SLACK,
                            f"{len(turns)} ticks in {a1 - b0:.2f} to {b1 - a0:.2f} s")

        def left_after(switches):
            try:
                scenario(switches)
            except ui.Crashed:
                raise  # a crashed game is left by in_fresh_games
            except AssertionError:
                g.key("Escape")  # the next keys start from the menu
                raise
            g.key("Escape")
            ui.wait_menu(g, "Escape leaves the game")

        # Both ways in one game, the other keys in another.
        for switches in ((("F11", True), ("alt+Return", False)),
                         (("alt+KP_Enter", True), ("F11", False))):
            with self.subTest(switches):
                self.in_fresh_games(lambda: left_after(switches))


class BigScreenTest(MenuInAWindow, h.WindowTestCase):
    """A screen that enlarges the full screen twice, with room for a window twice as big: the
    window's corner is where the screens centred the picture on the smaller logical screen."""

    @classmethod
    def setUpClass(cls):
        cls.display = h.Display(1700, 1300).__enter__()


if __name__ == "__main__":
    h.main()
