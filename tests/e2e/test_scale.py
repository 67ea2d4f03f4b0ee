#!/usr/bin/env python3
# @file The real window on today's screens at the scale the game chooses: the largest at which
# the game screen fits, fractional, the same for the menu and the game; the screens drawn there
# at the screen's resolution, the pointer mapped back to the logical pixel, the prompt typed in.
import contextlib
import re
import shutil
import subprocess
import unittest

from harness import ui
from harness import xwindow as h


PLAY_AREA = (0, 0, h.DESIGN_W, ui.PLAY_AREA_BOTTOM)


def client_area(game, window):
    """(x, y, width, height) of the window's own area on the screen."""
    out = subprocess.run(["xwininfo", "-id", window], env=game.display.env,
                         stdout=subprocess.PIPE, text=True, check=True).stdout
    return tuple(int(re.search(name + r":\s+(-?\d+)", out).group(1))
                 for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))


@contextlib.contextmanager
def fitted_game(width, height):
    with h.Display(width, height) as display:
        game = h.FittedGame(display)
        try:
            yield game
        finally:
            game.stop()


def field_changes(game, ticks):
    """Waits for the field to change `ticks` times: the game runs on its beat. A game that ends
    first (a random zone in the snake's way) ran on its beat too, and the field then rests."""
    for _ in range(ticks):
        shot = game.shot()
        if ui.summary_shown(game, shot):
            return
        before = ui.region(game, shot, PLAY_AREA)
        game.wait(lambda s: ui.region(game, s, PLAY_AREA) != before, "the field moves on")


class FittedScaleTest(unittest.TestCase):
    SCREENS = (((1920, 1080), 1080 / 689), ((1366, 768), 768 / 689))

    def setUp(self):
        if shutil.which("xwininfo") is None:
            self.skipTest("xwininfo is not installed (x11-utils)")

    def test_menu_prompt_and_game_at_the_largest_scale_that_fits(self):
        for (width, height), factor in self.SCREENS:
            with self.subTest(f"{width} x {height}"), fitted_game(width, height) as g:
                self.assertAlmostEqual(g.geo.factor, factor)
                self.walk(g)

    def walk(self, g):
        ui.wait_menu(g, "the menu shows at its scale, drawn in the screen's pixels")
        self.assert_black_round_the_frame(g, g.shot())
        # The pointer, at a fractional scale, finds the entries where they are seen.
        g.move(*ui.ENTRY_POINTS[ui.HELP])
        ui.wait_highlight(g, {ui.HELP}, "the help entry lights under the pointer")
        g.move(*ui.BACKGROUND_POINT)
        ui.wait_highlight(g, set(), "off the entries nothing is lit")

        # The difficulty prompt, an answer typed into it, Enter.
        ui.open_settings(g)
        closed = ui.open_prompt(g, (1, 40))
        before = ui.region(g, g.shot(), ui.DESCRIPTION)
        g.type("1")
        g.wait(lambda s: ui.region(g, s, ui.DESCRIPTION) != before, "the answer shows")
        g.key("Return")
        g.wait(lambda s: ui.region(g, s, ui.UNDER_DESCRIPTION) == closed, "the prompt closes")
        g.click(*ui.OK_POINT)
        ui.wait_menu(g, "OK closes the page")

        # A game: the same scale, the field at the same place, on its beat.
        ui.start_by_keys(g)
        field_changes(g, 3)
        g.key("Escape")

    def test_a_window_shows_the_picture_at_its_own_scale_and_again_once_resized(self):
        with fitted_game(1920, 1080) as g:
            ui.wait_menu(g)
            window = g.display.xdotool("search", "--pid", g.proc.pid).split()[0]
            full = g.geo
            g.key("F11")
            area = h.wait_until(lambda: a if (a := client_area(g, window))[2] < 1920 else None,
                                "the window opens")
            for size in (None, (1000, 700), (1500, 800)):
                what = f"a window of {size[0]} x {size[1]}" if size else "the window"
                with self.subTest(what):
                    if size:
                        g.display.xdotool("windowsize", window, *size)
                        area = h.wait_until(
                            lambda: a if (a := client_area(g, window))[2:] == size else None,
                            f"the window takes {size}")
                    # Read the window's place with each look: the window manager may still
                    # move or fit a new window after its first size was seen.
                    def menu_in_place(shot):
                        g.geo = full.in_window(client_area(g, window))
                        return ui.menu_plain(g, shot)
                    factor = full.in_window(area).factor
                    g.wait(menu_in_place, f"{what} shows the menu at {factor:.3g}")
                    g.move(*ui.ENTRY_POINTS[ui.HELP])
                    ui.wait_highlight(g, {ui.HELP}, "the help entry lights under the pointer")
                    g.move(*ui.BACKGROUND_POINT)
                    ui.wait_highlight(g, set(), "off the entries nothing is lit")

    def assert_black_round_the_frame(self, g, shot):
        # The picture area's one-pixel frame lies just outside it; beyond that the screen is
        # black, the picture's margins as wide as the scale leaves them.
        left, top = g.geo.at(-1, -1)
        right, bottom = g.geo.at(h.DESIGN_W + 1, h.DESIGN_H + 1)
        for x, y in ((left, top), (right - 1, bottom - 1)):
            self.assertTrue(h.near(shot.px(x, y), ui.FRAME_COLOUR, 24), (x, y, shot.px(x, y)))
        outside = [(left - 1, top - 1), (right, bottom), (0, 0),
                   (shot.width - 1, shot.height - 1)]
        self.assertEqual({shot.px(x, y) for x, y in outside}, {(0, 0, 0)})


if __name__ == "__main__":
    h.main()
