#!/usr/bin/python3
# @file The browser build in the second engine, headless Firefox: the menu by keys, a game to its
# end and back, a prompt answered, and nothing logged as an error or refused by the page's policy.
#   PYTHONPATH=tests /usr/bin/python3 tests/web/test_firefox.py build-web/web  (scripts/web test)
import os
import sys

from harness import browser as b
from harness import firefox as f
from harness import process
from harness import ui

EASIEST_FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures",
                               "settings-easiest-line.png")


class FirefoxTest(f.FirefoxTestCase):
    def test_arrow_keys_move_the_highlight_and_the_end_entry_ends_the_program(self):
        p = self.page
        self.assertEqual(self.firefox.evaluate("document.title"), "VOLTARIS ...nabitá hra")
        ui.wait_menu(p, "the menu is drawn")
        for key, lit in (("Up", {ui.END}), ("Up", {ui.HELP}), ("Down", {ui.END}),
                         ("Down", {ui.NEW_GAME}), ("Left", {ui.END})):
            with self.subTest(key=key):
                p.key(key)
                ui.wait_highlight(p, lit, f"after {key}: entries {sorted(lit)} lit")
        self.assertEqual(self.firefox.evaluate("scrollY"), 0, "the arrows scrolled the page")
        p.key("Return")  # on the end entry
        b.h.wait_until(p.ended, "the page says the program has ended")

    @b.probed
    def test_a_game_runs_into_the_wall_and_enter_leads_back_to_the_menu(self):
        p = self.page
        ui.wait_menu(p, "the menu is drawn")
        shown = p.probe.count()
        ui.start_by_keys(p)
        # The game's own word of every tick, however late the looks at the canvas come: the
        # head runs right until the game ends.
        told = b.h.wait_until(
            lambda: (t := p.probe.since(shown, b.h.DEFAULT_WAIT_S))[-1].over and t, "the game ends")
        heads = [frame.head for frame in told]
        last = [here for here, then in zip(heads, heads[1:] + [None]) if here != then][-3:]
        self.assertTrue(all(x0 < x1 and y0 == y1 for (x0, y0), (x1, y1) in zip(last, last[1:])),
                        f"not rightward: {last}")
        p.wait(lambda s: ui.summary_shown(p, s), "the game ends with a summary", timeout=40)
        p.key("Return")
        ui.wait_menu(p, "Enter leads back to the menu")

    def test_a_setting_is_answered_in_the_prompt_by_mouse_and_keys(self):
        p = self.page
        ui.wait_menu(p, "the menu is drawn")
        ui.open_settings(p)
        before = p.region(p.shot(), *ui.DIFFICULTY_LINE)
        ui.answer_prompt(p, (1, 40), ("Return",), text="1")
        shot = p.wait(lambda s: s if p.region(s, *ui.DIFFICULTY_LINE) != before else None,
                      "the difficulty line changes")
        want = b.h.Picture(EASIEST_FIXTURE).rgb_rows()
        self.assertEqual(p.mismatch(shot, *ui.DIFFICULTY_LINE[:2], want), 0,
                         "the easiest difficulty shows as in chromium")
        p.click(*ui.OK_POINT)
        ui.wait_menu(p, "OK closes the settings page")


class OfflineTest(f.FirefoxTestCase):
    """The service worker in the second engine: after a first visit the page plays without
    the server (a class of its own: the server stays stopped)."""

    def test_after_a_first_visit_the_menu_works_with_the_server_stopped(self):
        p, firefox = self.page, self.firefox
        ui.wait_menu(p, "the menu is drawn")
        b.h.wait_until(lambda: firefox.evaluate(
            "(async () => !!navigator.serviceWorker.controller &&"
            " (await caches.keys()).length === 1)()"), "the page is kept for offline play", 30)
        firefox.stop_serving()
        firefox.reload()
        ui.wait_menu(p, "the menu is drawn without the server")
        p.key("Down")
        ui.wait_highlight(p, {ui.NEW_GAME}, "the keys reach the game")


def main():
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        print("usage: test_firefox.py <folder with the browser build>", file=sys.stderr)
        sys.exit(2)
    b.use_folder(sys.argv.pop(1))
    process.main(f.missing(), b.TOTAL_TIMEOUT_S)


if __name__ == "__main__":
    main()
