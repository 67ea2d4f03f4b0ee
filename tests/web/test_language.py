#!/usr/bin/python3
# @file The page writes decimals as the browser's language does: a collected voltage shows a comma
# in a Czech browser and a point in an English one, in chromium and in Firefox.
#   PYTHONPATH=tests /usr/bin/python3 tests/web/test_language.py build-web/web   (scripts/web test)
import os
import sys
import unittest

from harness import browser as b
from harness import firefox as f
from harness import process
from harness import ui

# Games to try: a zone may lie across the way, or the battery be the one of 9 V.
CHASE_ATTEMPTS = 6
# Four browsers, each chasing a battery at 300 ms a tick, on a busy machine.
TIME_LIMIT_S = 900


def collected_mark(test, page):
    """The decimal mark of the voltage once a game has collected a battery worth one."""
    ui.wait_menu(page, "the menu is drawn")
    ui.choose_easiest(page)  # 300 ms a tick: every step can be looked at
    for _ in range(CHASE_ATTEMPTS):
        ui.start_by_keys(page)
        try:
            return ui.decimal_mark(page, *ui.collect_a_decimal_battery(test, page))
        except ui.Crashed:  # a random zone in the way, or the 9 V battery: a fresh game
            page.key("Escape")
            ui.wait_menu(page, "Escape leaves the game")
    test.fail(f"no battery worth a decimal mark collected in {CHASE_ATTEMPTS} games")


class Marks:
    """One browser language and the mark its voltage is written with."""

    language, mark = None, None
    probed = True  # the chase follows the game's ticks

    def test_a_collected_voltage_is_written_with_the_languages_decimal_mark(self):
        self.assertEqual(collected_mark(self, self.page), self.mark)
        self.assertEqual(self.page.errors(), [], "the page logged errors")


class CzechChromium(Marks, b.PageTestCase):
    language, mark = "cs", ","


class EnglishChromium(Marks, b.PageTestCase):
    language, mark = "en", "."


@unittest.skipIf(f.missing(), "Firefox is not installed")
class CzechFirefox(Marks, f.FirefoxTestCase):
    language, mark = "cs", ","


@unittest.skipIf(f.missing(), "Firefox is not installed")
class EnglishFirefox(Marks, f.FirefoxTestCase):
    language, mark = "en", "."


def main():
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        print("usage: test_language.py <folder with the browser build>", file=sys.stderr)
        sys.exit(2)
    b.use_folder(sys.argv.pop(1))
    process.main(b.missing(), TIME_LIMIT_S)


if __name__ == "__main__":
    main()
