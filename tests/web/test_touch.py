#!/usr/bin/python3
# @file The browser build on an emulated phone: the page fits either way up, fingers start, steer
# and end a game, a game left pauses and a tap goes on, and a setting is typed on the phone's
# keyboard.
#   PYTHONPATH=tests /usr/bin/python3 tests/web/test_touch.py build-web/web   (or scripts/web test)
import time

from harness import browser as b
from harness import ui
from harness import xwindow as h

DIFFICULTY_LINE = ui.DIFFICULTY_LINE
SOUND_LINE = ui.SOUND_LINE
# On the field, off the status panels: the left and the right half of the picture box.
LEFT_HALF = (150, 300)
RIGHT_HALF = (650, 300)
STRAIGHT_DEG = 8
HELD_TURN_DEG = 15  # an observed step while held turns at least this (30 a tick)
ONE_TURN_DEG = 30
DIFFICULTY_QUESTION = ("Zadejte obtížnost hry. Napište číslo 1 pro Nejlehčí, 2 pro Lehkou, "
                       "3 pro Normální a 4 pro Obtížnou.")


class PhoneTest(b.PageTestCase):
    def setUp(self):
        self.page = b.Phone(self.browser, probed=b.wants_probe(self))
        self.page.open()

    def tearDown(self):
        self.assertEqual(self.page.errors(), [], "the page logged errors")

    def test_the_page_fits_either_way_up_and_fingers_neither_scroll_zoom_nor_select(self):
        p = self.page
        ui.wait_menu(p, "the menu is drawn")
        w = b.PHONE[0]  # CSS pixels across, held upright
        cases = (  # held sideways -> CSS size of the canvas, the hint to turn the phone shown
            (True, (w * 4 / 3, w), False),
            (False, (w, w * 3 / 4), True),
        )
        for sideways, size, hint in cases:
            with self.subTest(sideways=sideways):
                p.hold(sideways)
                rect = h.wait_until(lambda: (r := p.canvas_rect()) and
                                    abs(r["width"] - size[0]) < 1 and r, f"the canvas is {size}")
                self.assertAlmostEqual(rect["height"], size[1], delta=1)
                page = p.driver.execute_script(
                    "var d = document.documentElement, t = document.getElementById('turn');"
                    "return {inner: [innerWidth, innerHeight], scroll: [d.scrollWidth, "
                    "d.scrollHeight], zoom: visualViewport.scale, hint: !t.hidden, "
                    "hintTop: t.getBoundingClientRect().top, hintText: t.textContent};")
                self.assertEqual(page["scroll"], page["inner"], "the page scrolls")
                self.assertEqual(page["hint"], hint)
                if hint:
                    self.assertEqual(page["hintText"], "Otočte telefon na šířku – obraz bude větší.")
                    self.assertGreaterEqual(page["hintTop"], rect["top"] + rect["height"] - 1,
                                            "the hint lies over the picture")
                # Two quick taps on a quiet part of the menu: no zoom, no scroll, no selection.
                p.tap(*ui.BACKGROUND_POINT)
                p.tap(*ui.BACKGROUND_POINT)
                time.sleep(0.3)
                after = p.driver.execute_script(
                    "return [visualViewport.scale, scrollX, scrollY, "
                    "String(getSelection())];")
                self.assertEqual(after, [1, 0, 0, ""])
        # A long press asks for no menu; the game takes every gesture.
        look = p.driver.execute_script(
            "var c = document.getElementById('canvas'), s = getComputedStyle(document.body);"
            "var e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
            "c.dispatchEvent(e);"
            "return [e.defaultPrevented, s.touchAction, s.userSelect];")
        self.assertEqual(look, [True, "none", "none"])

    def test_a_double_tap_on_settings_opens_the_page_and_no_prompt(self):
        p = self.page
        ui.wait_menu(p, "the menu is drawn")
        p.double_tap(*ui.ENTRY_POINTS[ui.SETTINGS])  # the second lands on the description
        p.wait(lambda s: ui.page_shown(p, s), "the settings page opens")
        # Taps are handled in order, and under a prompt OK would close no page.
        p.tap(*ui.OK_POINT)
        ui.wait_menu(p, "OK closes the page: no prompt opened")
        self.assertIsNone(p.answer_field())
        # A single tap on the description opens its prompt.
        ui.tap_settings(p)
        ui.tap_prompt_ok(p, ui.tap_prompt(p, 20))

    def test_a_setting_is_typed_on_the_phone_keyboard_and_answered_by_ok_or_enter(self):
        p = self.page
        ui.tap_settings(p)
        look = p.shot()
        before = p.region(look, *SOUND_LINE)
        normal = p.region(look, *DIFFICULTY_LINE)
        # The difficulty: "13", one erased on the keyboard, then OK tapped on the canvas. Drawn at
        # the phone's own scale, the line is told by its change: from Normální (3), which "3"
        # would leave as it is and "13" (no choice) too, only "1" changes it.
        field = ui.tap_prompt(p, 20)
        # A screen reader names the field by the prompt's question.
        self.assertEqual(p.driver.execute_script(
            "return document.getElementById('answer').getAttribute('aria-label');"),
            DIFFICULTY_QUESTION)
        p.type_on_keyboard("13")
        p.keyboard_key("Backspace", 8)
        ui.tap_prompt_ok(p, field)
        shot = p.wait(lambda s: s if p.region(s, *DIFFICULTY_LINE) != normal else None,
                      "the easiest difficulty shows")
        self.assertIsNone(p.answer_field(), "the page's field outlives the prompt")
        self.assertEqual(p.focused(), "canvas")
        # The sound: "1" (silent) answered by the keyboard's Enter.
        ui.tap_prompt(p, ui.PROMPT_BOUNDARY + 40)
        p.type_on_keyboard("1")
        p.keyboard_key("Enter", 13)
        p.wait(lambda s: p.region(s, *SOUND_LINE) != before, "the sound setting changes")
        self.assertIsNone(p.answer_field())
        self.assertEqual(p.region(shot, *DIFFICULTY_LINE), p.region(p.shot(), *DIFFICULTY_LINE))

    @b.probed
    def test_a_game_is_started_by_taps_steered_by_a_held_finger_and_ended_by_taps(self):
        p = self.page
        ui.tap_difficulty(p, "1")  # 300 ms a tick: every step can be looked at
        for attempt in range(3):
            ui.tap_new_game(p)
            try:
                self._steer(p)
                break
            except ui.Crashed:  # a random zone in the way: again in a fresh game
                p.tap(*ui.END_BUTTON_POINT)
                ui.wait_menu(p)
        else:
            self.fail("the snake crashed early in three games")
        p.tap(*ui.END_BUTTON_POINT)  # the red cross leaves the game
        ui.wait_menu(p, "the red cross leads back to the menu")

        # Left alone the snake runs into the wall; a tap on the red cross ends the game.
        ui.tap_new_game(p)
        p.wait(lambda s: ui.summary_shown(p, s), "the game ends with a summary", timeout=40)
        p.tap(*LEFT_HALF)  # the field is no button
        time.sleep(0.5)
        self.assertTrue(ui.summary_shown(p, p.shot()))
        p.tap(*ui.END_BUTTON_POINT)
        ui.wait_menu(p, "a tap on the red cross leads back to the menu")

    def test_a_game_left_for_another_tab_pauses_telling_of_a_tap_and_a_tap_goes_on(self):
        p = self.page
        ui.tap_difficulty(p, "1")  # 300 ms a tick: time to leave before the snake meets a wall
        ui.tap_new_game(p)
        # Another tab in front hides this one, as leaving for another app does.
        p.driver.execute_script("window.other = window.open('about:blank', '_blank');")
        h.wait_until(lambda: p.driver.execute_script("return document.hidden;"),
                     "the page is hidden")
        p.driver.execute_script("other.close();")
        h.wait_until(lambda: not p.driver.execute_script("return document.hidden;"),
                     "the page shows again")
        shot = ui.wait_paused(p, "the field shows the pause")
        self.assertTrue(ui.pause_tells_of_a_tap(p, shot), "no word of a tap on a touch screen")
        p.tap(*LEFT_HALF)
        p.wait(lambda s: ui.game_screen(p, s) and not ui.paused(p, s), "a tap goes on")

    def _steer(self, p):
        moves = ui.head_moves(p, 2)
        self.assertLess(abs(ui.turn(0, ui.direction(*moves))), STRAIGHT_DEG, f"{moves}")
        # Held on the left half: a turn every tick, not just one.
        p.finger_down(*LEFT_HALF)
        try:
            moves += ui.head_moves(p, 4, last=moves[-1])
        finally:
            p.finger_up()
        headings = [ui.direction(a, c) for a, c in zip(moves, moves[1:])]
        turns = [ui.turn(a, c) for a, c in zip(headings[1:], headings[2:])]
        self.assertTrue(all(t >= HELD_TURN_DEG for t in turns), f"turns {turns} of {moves}")
        # Let go, it runs straight; a quick tap on the right half turns once.
        straight = ui.head_moves(p, 3, last=moves[-1])
        a, b_, c = straight
        self.assertLess(abs(ui.turn(ui.direction(a, b_), ui.direction(b_, c))), STRAIGHT_DEG)
        p.tap(*RIGHT_HALF)
        after = ui.head_moves(p, 3, last=c)
        turned = ui.turn(ui.direction(b_, c), ui.direction(after[-2], after[-1]))
        self.assertAlmostEqual(turned, -ONE_TURN_DEG, delta=12, msg=f"{straight} then {after}")


class SmallTargetTest(b.PageTestCase):
    """The red cross and the OK mark, small under a finger on a phone held sideways, take a tap
    within about 44 CSS pixels around their centres (32 of the picture's pixels there)."""

    # Beside the cross (41 pixels wide, its centre at 780, 580) and under the OK mark's hot area
    # (99 x 59, its centre at 709, 341): outside both, within reach of their centres.
    BESIDE_THE_CROSS = (752, 580)
    UNDER_THE_OK_MARK = (709, 372)

    def setUp(self):
        self.page = b.Phone(self.browser)
        self.page.open()

    def tearDown(self):
        self.assertEqual(self.page.errors(), [], "the page logged errors")

    def test_a_tap_beside_the_ok_mark_starts_a_game_and_one_beside_the_cross_leaves_it(self):
        p = self.page
        ui.wait_menu(p, "the menu is drawn")
        p.tap(*ui.ENTRY_POINTS[ui.NEW_GAME])
        p.wait(lambda s: ui.page_shown(p, s), "the new-game page opens")
        p.tap(*self.UNDER_THE_OK_MARK)
        ui.wait_game(p)
        p.tap(*self.BESIDE_THE_CROSS)
        ui.wait_menu(p, "a tap beside the red cross leads back to the menu")


if __name__ == "__main__":
    b.main()
