#!/usr/bin/env python3
# @file A game in the real window: first frame, steering by held keys, the pause by P and by focus
# loss, crash, leaving, and keys held across a click that changes the screen. The game is its test
# build, which tells each frame it shows: the tests follow the snake tick by tick, however slowly
# a busy machine lets them look.
import shutil
import subprocess
import time

from harness import ui
from harness import xwindow as h
from harness.ui import ATTEMPTS, LATE_TICKS, TURN_TICKS, TURNED_DEG

# Ticks to watch when checking that the snake goes straight.
STRAIGHT_TICKS = 3
# Two moves count as the same heading within this many degrees (pixel rounding of 20-px steps).
SAME_HEADING_DEG = 8
# Long enough for the X server's key repeat (660 ms before the first, then 25 a second) to send
# a good many repeats after the press.
HOLD_S = 1.5
# Games to try: a zone may lie across the way, or the battery be the one of 9 V.
CHASE_ATTEMPTS = 6
REGIONAL_COMMA = "cs_CZ.UTF-8"
# An arrow held across the click that starts a game: moves watched, and how many of the last
# must each turn (the first may come before the key's first repeat, 660 ms after the press).
HELD_MOVES = 7
TURNING_MOVES = 3
# Changes of the highlight that show a held arrow still moving it.
HIGHLIGHT_MOVES = 3
# A paused game is watched this long (three ticks of the easiest difficulty) for a tick.
PAUSE_WATCH_S = 0.9


class GamePlay:
    """Starting and steering games in the real window, for the test cases below."""

    probed = True

    def setUp(self):
        super().setUp()
        # 300 ms a tick leaves time to look at every frame.
        ui.choose_easiest(self.game)

    def start(self):
        """Starts a game by the mouse, as a player would; returns its first frame seen."""
        g = self.game
        self.open_new_game_page()
        self.started_at = g.probe.count()
        g.click(*ui.OK_POINT)
        return g.wait(lambda s: s if ui.game_screen(g, s) else None, "the game screen shows")

    def ticks_since_start(self):
        """Ticks the game has had since start() by its own word: a first look on a busy machine
        may come that late."""
        heads = {f.head for f in self.game.probe.since(self.started_at, h.DEFAULT_WAIT_S)}
        return max(LATE_TICKS, len(heads) - 1)

    def in_fresh_games(self, scenario, attempts=ATTEMPTS, start=None):
        """Runs scenario in a new game, again in another while a random zone gets in its way.
        start (self.start by default) brings the game up, or as far as the scenario wants."""
        for _ in range(attempts):
            (start or self.start)()
            try:
                return scenario()
            except ui.Crashed:
                # A scenario may have sent the keyboard elsewhere; Escape must reach the game.
                self.focus(self.game_window())
                self.game.key("Escape")
                ui.wait_menu(self.game, "Escape leaves the crashed game")
        self.fail(f"the snake crashed in each of {attempts} games")

    def game_window(self):
        return self.display.xdotool("search", "--pid", self.game.proc.pid).split()[0]

    def focus(self, win):
        self.display.xdotool("windowfocus", win)
        h.wait_until(lambda: self.display.xdotool("getwindowfocus") == win,
                     f"window {win} has the keyboard")

    def assert_straight(self, positions):
        """Every move between the positions has the heading of the first."""
        first = ui.direction(positions[0], positions[1])
        for a, b in zip(positions[1:], positions[2:]):
            self.assertLess(abs(ui.turn(first, ui.direction(a, b))), SAME_HEADING_DEG,
                            f"the snake turned: {positions}")

    def hold_until_turned(self, key, last_two, while_held=None):
        """Holds `key` from the head's last two positions until a move turns away from their
        heading, then runs while_held(last position) before letting go. Returns the signed turn,
        the last two positions and what while_held returned."""
        heading = ui.direction(*last_two)
        positions = list(last_two)
        moves = ui.moves(self.game)
        with self.display.held(key):
            for _ in range(TURN_TICKS):
                positions += moves.next(1, h.DEFAULT_WAIT_S)
                if abs(ui.turn(heading, ui.direction(*positions[-2:]))) >= TURNED_DEG:
                    break
            else:
                self.fail(f"{key} held for {TURN_TICKS} ticks did not turn the snake: {positions}")
            held = while_held(positions[-1]) if while_held else None
        return ui.turn(heading, ui.direction(*positions[-2:])), positions[-2:], held

    def open_new_game_page(self):
        g = self.game
        g.move(*ui.ENTRY_POINTS[ui.NEW_GAME])
        ui.wait_highlight(g, {ui.NEW_GAME}, "the new-game entry lights")
        g.click(*ui.ENTRY_POINTS[ui.NEW_GAME])
        g.wait(lambda s: ui.page_shown(g, s), "the new-game page opens")


class GameTest(GamePlay, h.WindowTestCase):
    def test_first_frame_shows_snake_zone_battery_and_status(self):
        shot = self.start()
        ui.assert_first_frame(self, self.game, shot, self.ticks_since_start())

    def test_held_arrow_keys_turn_the_snake_both_ways(self):
        g = self.game

        def scenario():
            positions = ui.head_moves(g, 2)
            self.assertLess(abs(ui.turn(0, ui.direction(*positions))), SAME_HEADING_DEG,
                            "the snake does not start rightward")
            for key, way in (("Left", 1), ("Right", -1)):
                turned, positions, _ = self.hold_until_turned(key, positions)
                self.assertEqual(turned > 0, way > 0, f"{key} turned {turned:.0f} degrees")
                # Let go, and the new heading holds: from the first move seen after the release
                # on (a busy game may take one more turning tick before it hears the release).
                after = ui.head_moves(g, STRAIGHT_TICKS + 1, last=positions[-1])
                self.assert_straight(after)
                positions = after[-2:]

        self.in_fresh_games(scenario)

    def test_p_pauses_the_game_and_p_goes_on(self):
        g = self.game

        def scenario():
            # Paused early: a busy machine's slow looks then cannot outlast the snake's run.
            g.key("p")
            ui.wait_paused(g, "P pauses the game")
            last = self.still_paused()
            g.key("p")
            self.assert_straight(ui.head_moves(g, STRAIGHT_TICKS + 1, last=last))

        self.in_fresh_games(scenario)

    def test_a_game_pauses_when_the_window_loses_the_keyboard_and_stays_paused(self):
        g = self.game
        if shutil.which("xclock") is None:
            self.skipTest("xclock is not installed (x11-apps)")
        window = self.game_window()
        clock = self.display.spawn(["xclock", "-geometry", "48x48+0+0"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(clock.wait)
        self.addCleanup(clock.terminate)
        other = h.wait_until(
            lambda: self.display.xdotool("search", "--class", "XClock", check=False).split(),
            "the second window appears")[0]

        def scenario():
            self.focus(window)
            # The key is still down when the keyboard goes elsewhere, and is let go there.
            with self.display.held("Left"):
                self.focus(other)
                ui.wait_paused(g, "losing the keyboard pauses the game")
            self.focus(window)
            last = self.still_paused()
            # Going on, the arrow let go while away turns nothing.
            g.key("p")
            self.assert_straight(ui.head_moves(g, STRAIGHT_TICKS + 1, last=last))

        self.in_fresh_games(scenario)

    def still_paused(self):
        """Checks that the pause still shows after some ticks' time (the next tick would wipe
        it) and that the game told of no move meanwhile; returns the head's place."""
        g = self.game
        head = g.probe.latest().head
        time.sleep(PAUSE_WATCH_S)
        shot = g.shot()
        self.assertTrue(ui.paused(g, shot), "the game went on by itself")
        self.assertEqual(g.probe.latest().head, head, "the snake moved while paused")
        return head

    def test_a_crash_shows_the_summary_and_only_then_enter_leaves(self):
        g = self.game
        self.start()
        g.key("Return")
        time.sleep(h.SETTLE_S)
        self.assertTrue(ui.game_screen(g, g.shot()), "Enter left a running game")
        # Straight on, the right wall comes within about 21 ticks.
        shot = g.wait(lambda s: s if ui.summary_shown(g, s) else None,
                      "the game ends with a summary", timeout=20)
        self.assertTrue(ui.game_screen(g, shot))
        time.sleep(h.SETTLE_S)
        self.assertTrue(ui.summary_shown(g, g.shot()), "the summary did not stay")
        g.key("Return")
        ui.wait_menu(g, "Enter after the crash returns to the menu")

    def test_escape_and_the_end_button_leave_a_running_game(self):
        g = self.game
        ways = (("Escape", lambda: g.key("Escape")),
                ("the red cross", lambda: g.click(*ui.END_BUTTON_POINT)))
        for name, leave in ways:
            with self.subTest(name):
                self.start()
                ui.head_moves(g, 1)
                leave()
                ui.wait_menu(g, f"{name} returns to the menu")
                self.assertTrue(g.running())

    def test_a_key_held_on_after_leaving_the_game_does_nothing_on_the_menu(self):
        g = self.game
        for key, crash_first in (("Escape", False), ("Return", True)):
            with self.subTest(key):
                self.start()
                if crash_first:
                    g.wait(lambda s: ui.summary_shown(g, s), "the game ends with a summary",
                           timeout=20)
                with self.display.held(key):
                    ui.wait_menu(g, f"{key} returns to the menu")
                    time.sleep(HOLD_S)
                time.sleep(h.SETTLE_S)
                # Neither ended (Escape's repeats) nor opened a page or a game (Enter's).
                self.assertTrue(g.running(), f"holding {key} ended the program")
                self.assertTrue(ui.menu_plain(g, g.shot()), f"holding {key} went on past the menu")
        g.key("Escape")
        self.assertEqual(g.wait_exit(), 0, "a fresh Escape ends the program")


class HeldAcrossAClickTest(GamePlay, h.WindowTestCase):
    """A key held while a click changes the screen goes on acting on the new one; only a key
    whose own press changed the screen stays silent (GameTest holds Escape and Enter so)."""

    def test_left_held_across_the_click_on_ok_turns_the_snake_every_tick(self):
        g = self.game

        def scenario():
            with self.display.held("Left"):
                g.click(*ui.OK_POINT)
                ui.wait_game(g)
                positions = ui.head_moves(g, HELD_MOVES)
            turns = [ui.turn(ui.direction(a, b), ui.direction(b, c))
                     for a, b, c in zip(positions, positions[1:], positions[2:])]
            # The first moves may come before the key's first repeat; from then on, every tick.
            for t in turns[-TURNING_MOVES:]:
                self.assertGreaterEqual(t, TURNED_DEG, f"Left held did not turn: {positions}")

        self.in_fresh_games(scenario, start=self.open_new_game_page)

    def test_an_arrow_held_across_the_click_that_leaves_the_game_moves_the_highlight(self):
        g = self.game
        seen = []

        def lit(shot):
            if ui.game_screen(g, shot):
                return None
            try:
                return frozenset(ui.highlighted(g, shot))
            except AssertionError:  # an entry caught between its two looks
                return None

        def moved_on(shot):
            now = lit(shot)
            if now and (not seen or seen[-1] != now):
                seen.append(now)
            return len(seen) >= HIGHLIGHT_MOVES

        self.start()
        with self.display.held("Down"):
            g.click(*ui.END_BUTTON_POINT)
            g.wait(moved_on, "Down held on moves the highlight on the menu")
        self.assertTrue(g.running())

class RegionalCommaTest(GamePlay, h.WindowTestCase):
    # Regional settings whose decimal separator is a comma.
    game_env = {"LC_ALL": REGIONAL_COMMA}

    def setUp(self):
        if REGIONAL_COMMA.lower().replace("-", "") not in subprocess.run(
                ["locale", "-a"], capture_output=True, text=True).stdout.lower():
            self.skipTest(f"{REGIONAL_COMMA} is not generated (./voltaris.sh test does it)")
        super().setUp()

    def test_a_collected_voltage_shows_the_regional_decimal_comma(self):
        g = self.game
        before, after = self.in_fresh_games(lambda: ui.collect_a_decimal_battery(self, g),
                                            CHASE_ATTEMPTS)
        # Where "0 V" stood, the number is now written with a comma: the one mark after the
        # words that reaches below the digits' baseline.
        self.assertEqual(ui.decimal_mark(g, before, after), ",")


if __name__ == "__main__":
    h.main()
