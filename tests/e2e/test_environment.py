#!/usr/bin/env python3
# @file The real window on unusual machines: a screen twice the design size, no sound device.
import unittest

from harness import ui
from harness import xwindow as h


class BigScreenTest(unittest.TestCase):
    def test_menu_fills_the_screen_enlarged_twice_and_the_pointer_still_hits(self):
        with h.Display(1600, 1200) as display, h.running_game(display) as g:
            # Every screen pixel is one of a 2 x 2 block copied from the design picture.
            ui.wait_menu(g, "the whole screen is the menu enlarged twice")
            # Pointer positions are divided back to design pixels: the entries react where
            # they are seen, and the highlight is enlarged like the rest.
            g.move(*ui.ENTRY_POINTS[ui.HELP])
            ui.wait_highlight(g, {ui.HELP}, "the help entry lights under the pointer")
            g.click(*ui.ENTRY_POINTS[ui.HELP])
            g.wait(lambda s: ui.page_shown(g, s), "a click opens the help page")
            g.click(*ui.OK_POINT)
            ui.wait_menu(g, "a click on OK closes it")


class NoSoundDeviceTest(unittest.TestCase):
    def test_a_game_with_beeps_ends_and_the_program_exits_cleanly(self):
        # "dummy" plays into nothing at the speed of a real device; the other cannot be opened
        # at all, which leaves the game silent. The crash beeps either way (sound is on by
        # default); it must neither stop nor hold up the game.
        with h.Display(1024, 768) as display:
            for driver in ("dummy", "no-such-driver"):
                with self.subTest(driver), h.running_game(
                        display, extra_env={"SDL_AUDIODRIVER": driver}) as g:
                    ui.wait_menu(g)
                    ui.start_by_keys(g)
                    g.wait(lambda s: ui.summary_shown(g, s), "the game ends with a summary")
                    g.key("Return")
                    ui.wait_menu(g, "Enter after the crash returns to the menu")
                    g.key("Escape")
                    self.assertEqual(g.wait_exit(), 0, g.stderr())


if __name__ == "__main__":
    h.main()
