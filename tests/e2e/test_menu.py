#!/usr/bin/env python3
# @file The menu in the real window: its place and frame, the highlight, pages, prompts, Escape.

from harness import ui
from harness import xwindow as h


class MenuTest(h.WindowTestCase):
    def setUp(self):
        super().setUp()
        ui.wait_menu(self.game)

    def test_picture_area_is_centred_in_its_frame_on_black(self):
        shot = self.game.shot()
        # wait_menu has matched the whole 800 x 600 background at (112, 84); around it, the
        # one-pixel frame and then the black window.
        ui.assert_framed(self, self.game, shot)

    def test_pointer_and_arrow_keys_share_one_highlight(self):
        g = self.game
        steps = (
            ("pointer on help", lambda: g.move(*ui.ENTRY_POINTS[ui.HELP]), {ui.HELP}),
            ("Down", lambda: g.key("Down"), {ui.END}),
            ("Down wraps", lambda: g.key("Down"), {ui.NEW_GAME}),
            ("pointer on the background", lambda: g.move(*ui.BACKGROUND_POINT), set()),
            ("Up with none", lambda: g.key("Up"), {ui.END}),
            ("Left", lambda: g.key("Left"), {ui.HELP}),
            ("pointer on settings", lambda: g.move(*ui.ENTRY_POINTS[ui.SETTINGS]), {ui.SETTINGS}),
        )
        for name, act, expected in steps:
            with self.subTest(name):
                act()
                ui.wait_highlight(g, expected, f"after {name}: entries {sorted(expected)} lit")

    def test_pages_open_and_close_by_mouse_and_keys(self):
        g = self.game
        headings = {}

        # Settings by the mouse; the OK mark lights under the pointer and closes the page.
        ui.open_settings(g)
        headings["settings"] = ui.region(g, g.shot(), ui.HEADING)
        g.move(*ui.OK_POINT)
        ok = ui.picture("picOkHighlight")
        g.wait(lambda s: g.mismatch(s, ui.OK_MARK[0], ui.OK_MARK[1], ok.rgb_rows()) == 0,
               "the OK mark lights under the pointer")
        g.click(*ui.OK_POINT)
        ui.wait_menu(g, "OK closes the settings page")

        # Help by the keys: Up from nothing lands on end, Up again on help; Enter opens, Enter
        # closes; Escape and arrows on a page change nothing.
        g.key("Up", "Up")
        ui.wait_highlight(g, {ui.HELP}, "help is lit")
        g.key("Return")
        page = g.wait(lambda s: s if ui.page_shown(g, s) else None, "the help page opens")
        headings["help"] = ui.region(g, page, ui.HEADING)
        g.key("Escape", "Down")
        h.time.sleep(h.SETTLE_S)
        self.assertTrue(g.running(), "Escape on a page ended the program")
        self.assertTrue(g.shot().region(0, 0, 1024, 768) == page.region(0, 0, 1024, 768),
                        "Escape or Down changed the page")
        g.key("Return")
        ui.wait_menu(g, "Enter closes the help page")

        # New game: Enter with nothing lit opens it; its OK starts a game.
        g.key("Return")
        page = g.wait(lambda s: s if ui.page_shown(g, s) else None, "the new-game page opens")
        headings["new game"] = ui.region(g, page, ui.HEADING)
        g.key("Return")
        ui.wait_game(g)

        self.assertEqual(len(set(headings.values())), 3, "the three pages share a heading")

    def test_prompts_take_typed_answers_and_show_them(self):
        g = self.game
        ui.open_settings(g)
        upper_press, lower_press = (1, 40), (3, 150)  # left button above, right button below

        def description(shot):
            x, y, w, hgt = ui.DESCRIPTION
            upper = g.region(shot, x, y, w, ui.PROMPT_BOUNDARY)
            lower = g.region(shot, x, y + ui.PROMPT_BOUNDARY, w, hgt - ui.PROMPT_BOUNDARY)
            return upper, lower

        def wait_description(test, what):
            return g.wait(lambda s: d if test(d := description(s)) else None, what)

        start = description(g.shot())

        # "1" above the boundary: the difficulty line changes, the sound lines do not.
        ui.answer_prompt(g, upper_press, ("Return",), text="1")
        easiest = wait_description(lambda d: d[0] != start[0], "the difficulty line changes")
        self.assertEqual(easiest[1], start[1])

        # The right button below the boundary asks for the sound; "1" is silence.
        ui.answer_prompt(g, lower_press, ("Return",), text="1")
        silent = wait_description(lambda d: d[1] != easiest[1], "the sound lines change")
        self.assertEqual(silent[0], easiest[0])

        # Escape cancels the prompt alone: the page stays, and so does the setting.
        ui.answer_prompt(g, upper_press, ("Escape",))
        h.time.sleep(h.SETTLE_S)
        shot = g.shot()
        self.assertTrue(ui.page_shown(g, shot))
        self.assertEqual(description(shot), silent)

        # "3" brings the starting difficulty back, text for text.
        ui.answer_prompt(g, upper_press, ("Return",), text="3")
        wait_description(lambda d: d[0] == start[0], "the starting difficulty shows again")

    def test_a_double_click_on_settings_opens_the_page_and_no_prompt(self):
        g = self.game
        g.move(*ui.ENTRY_POINTS[ui.SETTINGS])
        ui.wait_highlight(g, {ui.SETTINGS}, "the pointer highlights the settings entry")
        ui.double_click_opens_the_page_and_no_prompt(self, g)

    def test_a_quick_press_further_on_than_a_double_click_opens_a_prompt(self):
        g = self.game
        ui.open_settings(g)
        closed = ui.region(g, g.shot(), ui.UNDER_DESCRIPTION)
        g.click(*ui.OK_POINT)
        ui.wait_menu(g, "OK closes the settings page")
        # Within the window system's own double-click time and distance, but 22 pixels lower:
        # the first click opens the page, the press on its text a prompt.
        entry_x, entry_y = ui.ENTRY_POINTS[ui.SETTINGS]
        g.move(entry_x, entry_y)
        ui.wait_highlight(g, {ui.SETTINGS}, "the pointer highlights the settings entry")
        g.clicks_apart(((entry_x, entry_y), (entry_x, entry_y + 22)), 0.1)
        g.wait(lambda s: ui.page_shown(g, s) and ui.region(g, s, ui.UNDER_DESCRIPTION) != closed,
               "the settings page opens with a prompt over it")
        g.key("Escape")
        g.wait(lambda s: ui.region(g, s, ui.UNDER_DESCRIPTION) == closed, "the prompt closes")

    def test_a_right_click_opens_the_highlighted_entry(self):
        g = self.game
        g.move(*ui.ENTRY_POINTS[ui.HELP])
        ui.wait_highlight(g, {ui.HELP}, "the pointer highlights the help entry")
        g.click(*ui.ENTRY_POINTS[ui.HELP], button=3)
        g.wait(lambda s: ui.page_shown(g, s), "a right click opens the help page")

    def test_escape_on_the_menu_ends_the_program_cleanly(self):
        self.game.key("Escape")
        self.assertEqual(self.game.wait_exit(), 0)


if __name__ == "__main__":
    h.main()
