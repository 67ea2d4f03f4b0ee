#!/usr/bin/python3
# @file The browser build played in headless chromium: the page, the menu, a game, the prompt, the end.
#   PYTHONPATH=tests /usr/bin/python3 tests/web/test_page.py build-web/web   (or scripts/web test)
import base64
import os
import time

from harness import browser as b
from harness import ui
from harness import xwindow as h
from harness.ui import TURN_TICKS, TURNED_DEG

TITLE = "VOLTARIS ...nabitá hra"
ICON = os.path.join(ui.PICTURES, "picAppIcon.png")
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
# The difficulty line of the settings description once "1" is answered ("Obtížnost hry:
# Nejlehčí"); VOLTARIS_UPDATE_FIXTURES=1 writes it anew from the page.
EASIEST_FIXTURE = os.path.join(FIXTURES, "settings-easiest-line.png")
DIFFICULTY_LINE = ui.DIFFICULTY_LINE

STEP = ui.STEP
# The easiest difficulty's beat: frames drawn while the snake runs straight, unwatched.
EASIEST_TICK_MS = 300
BEAT_SLACK_MS = 60
BEAT_FRAMES = 5
# How many ticks a look at the canvas may lag.
SLACK_STEPS = 2
# When the program presents (a present may put several pieces on the canvas).
FRAME_TIMES = ("window.frameTimes = [];"
               "Module.onPresented = function () { frameTimes.push(performance.now()); };")
NORMAL_TICK_MS = 100
# Long enough that catching up on the missed ticks would run the snake into the right wall.
FREEZE_S = 3.0
# Records when a key goes down on the page, before the program hears of it.
PRESS_TIMES = ("window.pressTimes = [];"
               "addEventListener('keydown', function () { pressTimes.push(performance.now()); },"
               "  true);")
# A paused game is watched this long (six ticks of Normální) for a tick; going on, this many
# ticks are timed.
PAUSE_WATCH_S = 0.6
GOING_ON_TICKS = 5


class PageTest(b.PageTestCase):
    def tearDown(self):
        self.assertEqual(self.page.errors(), [], "the page logged errors")

    def wait_menu(self):
        return ui.wait_menu(self.page, "the menu is drawn")

    def test_page_is_titled_shows_the_icon_and_draws_the_menu(self):
        d = self.page.driver
        self.assertEqual(d.title, TITLE)
        href = d.find_element("css selector", "link[rel=icon]").get_attribute("href")
        prefix = "data:image/png;base64,"
        self.assertTrue(href.startswith(prefix), href[:40])
        with open(ICON, "rb") as f:
            self.assertEqual(base64.b64decode(href[len(prefix):]), f.read())
        # The whole 800 x 600 menu background, its frame and the four entries' words included.
        self.wait_menu()

    def test_canvas_fills_the_window_in_device_pixels_centred_and_never_stretched(self):
        d = self.page.driver
        p = b.FittedPage(self.browser)  # the page at the scale it chooses
        p.open()
        cases = (  # viewport, device pixel ratio -> scale, CSS size of the canvas
            ((1024, 768), 1, 1.28, (1024, 768)),
            ((1920, 1080), 1, 1.8, (1440, 1080)),
            ((1000, 700), 1.5, 1.75, (933, 700)),   # 1400 x 1050 device pixels
            ((1000, 1300), 1, 1.25, (1000, 750)),  # the narrower side decides
            ((915, 412), 2.625, 412 * 2.625 / 600, (549, 412)),  # a phone's size, on a desktop
            ((400, 300), 1, 1, (400, 300)),        # too small for the game: shrunk, not cut
        )
        try:
            for (w, hgt), ratio, scale, size in cases:
                with self.subTest(viewport=(w, hgt), ratio=ratio):
                    self.browser.cdp("Emulation.setDeviceMetricsOverride", {
                        "width": w, "height": hgt, "deviceScaleFactor": ratio, "mobile": False})
                    rect = h.wait_until(lambda: self._canvas_rect(size), f"the canvas is {size}")
                    self.assertAlmostEqual(rect["left"] + rect["width"] / 2, w / 2, delta=1)
                    self.assertAlmostEqual(rect["top"] + rect["height"] / 2, hgt / 2, delta=1)
                    self.assertAlmostEqual(p.scale(), scale)
                    # Redrawn at that scale: the canvas holds as many pixels as the device shows
                    # (or the whole picture at 1, shrunk), and the menu is on it.
                    ui.wait_menu(p, f"the menu is drawn at {scale:.3g}")
                    canvas = d.execute_script(
                        "var c = document.getElementById('canvas'); return [c.width, c.height];")
                    edge = h.FittedGeometry(p.scale()).edge
                    self.assertEqual(canvas, [edge(h.DESIGN_W), edge(h.DESIGN_H)])
                    if scale > 1:
                        self.assertAlmostEqual(canvas[0], rect["width"] * ratio, delta=1)
        finally:
            self.browser.cdp("Emulation.clearDeviceMetricsOverride", {})
        look = d.execute_script(
            "var s = getComputedStyle(document.getElementById('canvas'));"
            "return [s.imageRendering, getComputedStyle(document.body).backgroundColor];")
        self.assertEqual(look, ["auto", "rgb(0, 0, 0)"])

    def _canvas_rect(self, size):
        rect = self.page.canvas_rect()
        return rect if (round(rect["width"]), round(rect["height"])) == size else None

    def test_the_corner_button_asks_for_full_screen_and_back_and_the_keys_stay_with_the_game(self):
        p, d = self.page, self.page.driver
        self.wait_menu()
        self.addCleanup(self.browser.cdp, "Emulation.clearDeviceMetricsOverride", {})
        # Only in a margin: never over the picture, hidden where there is none.
        for (w, hgt), shown in (((800, 700), True), ((800, 600), False), ((1024, 768), True)):
            with self.subTest(viewport=(w, hgt)):
                # The screen as big as the page: full screen keeps the margin for the way back.
                self.browser.cdp("Emulation.setDeviceMetricsOverride", {
                    "width": w, "height": hgt, "screenWidth": w, "screenHeight": hgt,
                    "deviceScaleFactor": 1, "mobile": False})
                h.wait_until(lambda: self._fullscreen_button()[0] == shown,
                             f"the button {'shows' if shown else 'hides'}")
                if shown:
                    (bl, bt, br, bb), (cl, ct, cr, cb) = self._fullscreen_button()[1:]
                    self.assertTrue(br <= cl or bl >= cr or bb <= ct or bt >= cb,
                                    "the button lies over the picture")
        # The requests are recorded on their way: a headless browser may refuse them.
        d.execute_script(
            "window.fullscreenCalls = [];"
            "var ask = Element.prototype.requestFullscreen;"
            "var leave = Document.prototype.exitFullscreen;"
            "Element.prototype.requestFullscreen = function () {"
            "  fullscreenCalls.push('enter'); return ask.apply(this, arguments); };"
            "Document.prototype.exitFullscreen = function () {"
            "  fullscreenCalls.push('leave'); return leave.apply(this, arguments); };")
        button = d.find_element("id", "fullscreen")
        calls = lambda: d.execute_script("return fullscreenCalls;")
        for n, (call, full, label, key, lit) in enumerate((
                ("enter", True, "Zpět do okna", "Up", {ui.END}),
                ("leave", False, "Celá obrazovka", "Up", {ui.HELP}))):
            with self.subTest(call=call):
                h.wait_until(lambda: self._fullscreen_button()[0], "the button shows")
                button.click()
                h.wait_until(lambda: len(calls()) == n + 1, f"the click asks to {call}")
                self.assertEqual(calls()[n], call)
                h.wait_until(lambda: d.execute_script("return !!document.fullscreenElement;")
                             == full, "the browser follows")
                self.assertEqual(button.get_attribute("title"), label)
                # The keys still go to the game, not to the button.
                self.assertEqual(p.focused(), "canvas")
                p.key(key)
                ui.wait_highlight(p, lit, f"{key} moves the highlight")

    @b.probed
    def test_the_corner_button_during_a_game_neither_pauses_it_nor_lets_go_of_a_held_key(self):
        # Full screen and back resizes the page, and the program redraws at the new scale; the
        # player never left, so the game goes on and a held Left keeps turning the snake.
        p, d = self.page, self.page.driver
        self.wait_menu()
        self.addCleanup(self.browser.cdp, "Emulation.clearDeviceMetricsOverride", {})
        self.browser.cdp("Emulation.setDeviceMetricsOverride", {
            "width": 1024, "height": 768, "screenWidth": 1024, "screenHeight": 768,
            "deviceScaleFactor": 1, "mobile": False})
        h.wait_until(lambda: self._fullscreen_button()[0], "the button shows")
        ui.choose_easiest(p)  # 300 ms a tick: the circle is watched at leisure
        for attempt in range(ui.ATTEMPTS):
            ui.start_by_keys(p)
            try:
                self._switch_while_turning(d.find_element("id", "fullscreen"))
                return
            except ui.Crashed:  # a random zone on the circle: again in a fresh game
                p.key("Escape")
                self.wait_menu()
        self.fail("the snake crashed early in every game")

    def _switch_while_turning(self, button):
        p, d = self.page, self.page.driver
        p.key_down("Left")
        try:
            for full in (True, False):
                button.click()
                h.wait_until(lambda: d.execute_script("return !!document.fullscreenElement;")
                             == full, "the browser follows")
                # The head moving on is the game going on: a paused one would never move.
                moves = ui.head_moves(p, 3)
                turns = [ui.turn(ui.direction(a, b), ui.direction(b, c))
                         for a, b, c in zip(moves, moves[1:], moves[2:])]
                self.assertTrue(any(abs(t) >= TURNED_DEG for t in turns),
                                f"full screen {full}: the held Left stopped turning: {moves}")
                self.assertFalse(ui.paused(p, p.shot()), f"full screen {full}: paused")
        finally:
            p.key_up("Left")

    def _fullscreen_button(self):
        """Whether the full-screen button shows, and its box and the canvas's."""
        return self.page.driver.execute_script(
            "function box(id) { var r = document.getElementById(id).getBoundingClientRect();"
            "  return [r.left, r.top, r.right, r.bottom]; }"
            "var b = document.getElementById('fullscreen');"
            "return [!b.hidden && b.offsetWidth > 0, box('fullscreen'), box('canvas')];")

    def test_arrow_keys_move_the_highlight_and_never_scroll(self):
        p = self.page
        self.wait_menu()
        p.driver.execute_script(
            "window.arrowKeys = [];"
            "window.addEventListener('keydown', function (e) {"
            "  if (e.key.indexOf('Arrow') === 0) arrowKeys.push(e.defaultPrevented); });")
        # The first key of the page already reaches the game.
        steps = (("Up", {ui.END}), ("Up", {ui.HELP}), ("Down", {ui.END}),
                 ("Down", {ui.NEW_GAME}), ("Left", {ui.END}), ("Right", {ui.NEW_GAME}))
        for key, lit in steps:
            with self.subTest(key=key, lit=lit):
                p.key(key)
                ui.wait_highlight(p, lit, f"after {key}: entries {sorted(lit)} lit")
        self.assertEqual(p.driver.execute_script("return arrowKeys;"), [True] * len(steps))

    @b.probed
    def test_game_moves_on_the_beat_turns_on_a_held_left_and_crashes_into_a_summary(self):
        p = self.page
        ui.choose_easiest(p)  # 300 ms a tick: every step can be looked at
        for attempt in range(3):
            ui.start_by_keys(p)  # Enter, Enter
            try:
                self._steer_and_crash()
                return
            except ui.Crashed:  # a random zone in the way: again in a fresh game
                p.key("Escape")
                self.wait_menu()
        self.fail("the snake crashed early in three games")

    def _steer_and_crash(self):
        p = self.page
        # The intervals between the frames the game shows, unwatched (reading the canvas takes
        # the page's time too): one tick each.
        times = [f.at for f in ui.frames(p, BEAT_FRAMES)]
        gaps = [b - a for a, b in zip(times, times[1:])]
        self.assertGreaterEqual(len(gaps), 3, f"frames at {times}")
        # Ticks keep their beat: one late by a busy machine brings the next one sooner, so the
        # mean interval holds where single ones wander.
        self.assertAlmostEqual(sum(gaps) / len(gaps), EASIEST_TICK_MS, delta=BEAT_SLACK_MS,
                               msg=f"frame intervals {gaps}")
        positions = ui.head_moves(p, 3)
        for a, c in zip(positions, positions[1:]):
            self.assertLess(abs(ui.turn(0, ui.direction(a, c))), 8, f"not rightward: {positions}")
            self.assertEqual((c[0] - a[0]) % STEP, 0, f"not whole steps: {positions}")

        p.key_down("Left")
        try:
            for _ in range(TURN_TICKS):
                positions += ui.head_moves(p, 1, last=positions[-1])
                if ui.turn(0, ui.direction(*positions[-2:])) >= TURNED_DEG:
                    break
            else:
                self.fail(f"a held Left did not turn the snake: {positions}")
        finally:
            p.key_up("Left")

        shot = p.wait(lambda s: s if ui.summary_shown(p, s) else None,
                      "the game ends with a summary", timeout=40)
        self.assertTrue(ui.game_screen(p, shot))
        p.key("Return")
        self.wait_menu()

    def test_a_hidden_tab_pauses_the_game_and_p_goes_on_on_the_beat_without_a_burst(self):
        # Hidden, a tab is throttled or frozen by the browser. The game pauses as it is hidden
        # and stays paused when shown again; P goes on a full interval later, on the beat, and
        # the ticks missed meanwhile never run at once (30 would drive the snake into the wall).
        p = self.page
        self.wait_menu()
        p.driver.execute_script(FRAME_TIMES + PRESS_TIMES)
        ui.start_by_keys(p)  # Normální: 100 ms a tick
        h.wait_until(lambda: len(p.driver.execute_script("return frameTimes;")) >= 3,
                     "the game draws its ticks before the page is hidden")
        # Another tab in front hides this one; hidden, the browser may freeze it.
        p.driver.execute_script("window.other = window.open('about:blank', '_blank');")
        h.wait_until(lambda: p.driver.execute_script("return document.hidden;"),
                     "the page is hidden")
        self.browser.cdp("Page.setWebLifecycleState", {"state": "frozen"})
        time.sleep(FREEZE_S)  # how long the tab stays frozen
        self.browser.cdp("Page.setWebLifecycleState", {"state": "active"})
        p.driver.execute_script("other.close();")
        h.wait_until(lambda: not p.driver.execute_script("return document.hidden;"),
                     "the page shows again")
        shot = ui.wait_paused(p, "the field shows the pause")
        self.assertFalse(ui.pause_tells_of_a_tap(p, shot), "a tap told of with no touch screen")
        time.sleep(PAUSE_WATCH_S)
        self.assertTrue(ui.paused(p, p.shot()), "the game went on by itself")

        p.type("p")
        after_press = ("var at = pressTimes[pressTimes.length - 1];"
                       "return frameTimes.filter(function (t) { return t > at; })"
                       "  .map(function (t) { return t - at; });")
        ticks = h.wait_until(lambda: (t := p.driver.execute_script(after_press)) and
                             len(t) >= GOING_ON_TICKS and t, "the game goes on")
        # Tick k comes k intervals after the press at the soonest; a busy machine makes it
        # later, never sooner. A burst of missed ticks would come at once.
        for k, t in enumerate(ticks[:GOING_ON_TICKS], 1):
            self.assertGreaterEqual(t, k * NORMAL_TICK_MS * 0.9, f"ticks came at {ticks} ms")

    def test_a_double_click_on_settings_opens_the_page_and_no_prompt(self):
        p = self.page
        self.wait_menu()
        ui.double_click_opens_the_page_and_no_prompt(self, p)

    def test_prompt_takes_czech_letters_and_a_typed_1_shows_the_easiest(self):
        p = self.page
        self.wait_menu()
        p.key("Down", "Down", "Return")
        p.wait(lambda s: ui.page_shown(p, s), "the settings page opens")

        before = p.region(p.shot(), *DIFFICULTY_LINE)
        ui.open_prompt(p, (1, 40))
        # The page's field for a phone's keyboard stays out of a keyboard player's way.
        self.assertEqual(p.focused(), "canvas")
        empty = p.region(p.shot(), 0, 0, 800, 600)

        def typed(text):
            p.type(text)
            look = p.wait(lambda s: (r := p.region(s, 0, 0, 800, 600)) != empty and r,
                          f"{text!r} shows in the prompt")
            p.key("BackSpace")
            p.wait(lambda s: p.region(s, 0, 0, 800, 600) == empty, "Backspace empties it")
            return look

        self.assertNotEqual(typed("č"), typed("c"), "č typed as if c")
        p.type("1")
        p.key("Return")
        shot = p.wait(lambda s: s if p.region(s, *DIFFICULTY_LINE) != before else None,
                      "the difficulty line changes")
        self.assert_fixture(shot, DIFFICULTY_LINE, EASIEST_FIXTURE)

    def test_escape_on_the_menu_ends_the_program_and_the_page_offers_a_restart(self):
        p = self.page
        self.wait_menu()
        p.key("Escape")
        h.wait_until(p.ended, "the page says the program has ended")
        self.assertEqual(p.status_text(), "Program skončil.")
        p.driver.find_element("id", "restart").click()
        h.wait_until(lambda: not p.ended(), "the page starts again")
        p.canvas = p.driver.find_element("id", "canvas")
        self.wait_menu()
        p.key("Down")
        ui.wait_highlight(p, {ui.NEW_GAME}, "the new program takes keys")


class SoundTest(b.PageTestCase):
    """The beep at the end of a game, with Web Audio and without it."""

    # Counts the tones the page starts, or takes Web Audio away, before the page's own scripts.
    COUNT = ("window.toneStarts = 0; var start = AudioBufferSourceNode.prototype.start;"
             "AudioBufferSourceNode.prototype.start = function () {"
             "  toneStarts++; return start.apply(this, arguments); };")
    NO_AUDIO = "delete window.AudioContext; delete window.webkitAudioContext;"

    def setUp(self):
        pass  # each test loads the page itself, after preparing it

    def crash(self, prepare):
        script = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": prepare})
        self.addCleanup(self.browser.cdp, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})
        self.page = b.Page(self.browser)
        self.page.open()
        p = self.page
        ui.wait_menu(p, "the menu is drawn")
        ui.start_by_keys(p)  # the keys are the gesture that lets sound start
        p.wait(lambda s: ui.summary_shown(p, s), "the game ends with a summary", timeout=20)
        return p

    def test_the_end_of_a_game_beeps_through_web_audio(self):
        p = self.crash(self.COUNT)
        h.wait_until(lambda: p.driver.execute_script("return toneStarts;") >= 1,
                     "the end's beep starts a tone")
        self.assertEqual(p.errors(), [])

    def test_without_web_audio_the_game_is_silent_without_errors(self):
        p = self.crash(self.NO_AUDIO)
        time.sleep(h.SETTLE_S)  # time for an error to show, had the beep failed
        self.assertEqual(p.errors(), [])
        p.key("Return")
        ui.wait_menu(p, "Enter returns to the menu")


class ToneTest(b.PageTestCase):
    """Every beep asked for is a tone of its own that the page's audio starts and plays, in
    order, with a silence between two so that the ear counts two."""

    # Records each tone the page starts (when, how long, whether it played out) and each beep
    # the program asks for, before the page's own scripts run.
    RECORD = ("window.tones = []; var start = AudioBufferSourceNode.prototype.start;"
              "AudioBufferSourceNode.prototype.start = function (when) {"
              "  var tone = {when: when || 0, length: this.buffer.duration, ended: false};"
              "  tones.push(tone);"
              "  this.addEventListener('ended', function () { tone.ended = true; });"
              "  return start.apply(this, arguments); };")
    GAP_S = 0.080  # platform/sdl_shared/tone.h
    MOST_WAITING = 8
    EDGE_S = 0.002  # the audio clock's rounding

    def setUp(self):
        script = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": self.RECORD})
        self.addCleanup(self.browser.cdp, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})
        super().setUp()
        ui.wait_menu(self.page, "the menu is drawn")

    def beep_in_one_turn(self, count):
        """The program's beep, called count times in one turn of the page, as in one tick."""
        self.page.key("Down")  # a key lets the page's sound start
        self.page.driver.execute_script(
            "for (var i = 0; i < arguments[0]; i++) Module.voltarisAudio.beep();", count)

    def played(self, count):
        """The tones started, once count of them have played out."""
        d = self.page.driver
        h.wait_until(lambda: d.execute_script(
            "return tones.length >= arguments[0] && tones.every(function (t) { return t.ended; });",
            count), f"{count} tones play out", timeout=10)
        return d.execute_script("return tones;")

    def assert_apart(self, tones):
        for a, c in zip(tones, tones[1:]):
            self.assertGreaterEqual(c["when"] - (a["when"] + a["length"]), self.GAP_S - self.EDGE_S,
                                    f"tones too close: {tones}")

    def test_beeps_in_one_tick_are_tones_of_their_own_apart(self):
        for count in (1, 2, 3):
            with self.subTest(beeps=count):
                self.page.driver.execute_script("tones.length = 0;")
                self.beep_in_one_turn(count)
                tones = self.played(count)
                self.assertEqual(len(tones), count, tones)
                self.assert_apart(tones)

    def test_beeps_past_the_bound_are_dropped(self):
        self.beep_in_one_turn(self.MOST_WAITING + 5)
        tones = self.played(self.MOST_WAITING)
        self.assertEqual(len(tones), self.MOST_WAITING, tones)
        self.assert_apart(tones)

    def test_the_end_of_a_game_starts_a_tone_for_every_beep(self):
        p = self.page
        p.driver.execute_script(
            "window.beeps = 0; var beep = Module.voltarisAudio.beep;"
            "Module.voltarisAudio.beep = function () { beeps++; return beep(); };")
        ui.start_by_keys(p)  # the keys let the page's sound start
        p.wait(lambda s: ui.summary_shown(p, s), "the game ends with a summary", timeout=20)
        beeps = p.driver.execute_script("return beeps;")
        self.assertGreaterEqual(beeps, 1)
        tones = self.played(beeps)
        self.assertEqual(len(tones), beeps, tones)
        self.assert_apart(tones)


class PadTest(b.PageTestCase):
    """The page played with a gamepad alone, given through the Gamepad API before the page
    loads: a standard-layout pad that the test plugs in once the menu shows."""

    # A pad as the browser reports one, its buttons and axes set by the test; each change gets a
    # new timestamp, as a browser's does.
    SCRIPTED_PAD = """
      (function () {
        var buttons = [];
        for (var i = 0; i < 17; i++) buttons.push({pressed: false, touched: false, value: 0});
        var pad = {id: "Scripted pad (STANDARD GAMEPAD)", index: 0, connected: false,
                   mapping: "standard", timestamp: 1, axes: [0, 0, 0, 0], buttons: buttons};
        window.padReads = 0;
        navigator.getGamepads = function () { padReads++; return pad.connected ? [pad] : []; };
        window.scriptedPad = {
          connect: function () {
            pad.connected = true;
            var e = new Event("gamepadconnected");
            e.gamepad = pad;
            window.dispatchEvent(e);
          },
          button: function (i, down) {
            pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0};
            pad.timestamp = performance.now();
          },
          axis: function (i, value) { pad.axes[i] = value; pad.timestamp = performance.now(); }
        };
      })();"""
    # The standard layout's buttons and axes.
    A, B, X, START = 0, 1, 2, 9
    UP, DOWN, LEFT, RIGHT = 12, 13, 14, 15
    LEFT_X, RIGHT_Y = 0, 3
    HOLD_READS = 3  # reads of the pad a press or release is held for, however long they take
    probed = True  # the pad steers a running game

    def setUp(self):
        script = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument",
                                  {"source": self.SCRIPTED_PAD})
        self.addCleanup(self.browser.cdp, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})
        super().setUp()
        ui.wait_menu(self.page, "the menu is drawn")
        self.page.driver.execute_script("scriptedPad.connect();")

    def button(self, i, down):
        self.page.driver.execute_script("scriptedPad.button(arguments[0], arguments[1]);", i, down)

    def axis(self, i, value):
        self.page.driver.execute_script("scriptedPad.axis(arguments[0], arguments[1]);", i, value)

    def held_for_reads(self):
        """Waits until the program has read the pad a few times more: a press or release is
        seen however busy the machine is."""
        d = self.page.driver
        reads = d.execute_script("return padReads;")
        h.wait_until(lambda: d.execute_script("return padReads;") >= reads + self.HOLD_READS,
                     "the program reads the pad")

    def tap(self, i):
        self.button(i, True)
        self.held_for_reads()
        self.button(i, False)
        self.held_for_reads()

    def pointer(self):
        """Where the page's pad pointer shows, in canvas pixels; None while hidden."""
        return self.page.driver.execute_script(
            "var ring = document.getElementById('voltaris-pad-pointer');"
            "if (!ring || ring.hidden) return null;"
            "var c = document.getElementById('canvas').getBoundingClientRect();"
            "return [parseFloat(ring.style.left) - c.left, parseFloat(ring.style.top) - c.top];")

    def test_a_setting_changed_and_a_game_started_steered_and_left_with_the_pad_alone(self):
        p = self.page
        # Settings: down twice, A opens the page.
        self.tap(self.DOWN)
        self.tap(self.DOWN)
        ui.wait_highlight(p, {ui.SETTINGS}, "the pad's down highlights the settings")
        self.tap(self.A)
        p.wait(lambda s: ui.page_shown(p, s), "the settings page opens")
        before = p.region(p.shot(), *DIFFICULTY_LINE)
        closed = ui.region(p, p.shot(), ui.UNDER_DESCRIPTION)

        # The right stick, gently up, brings the pointer from the middle onto the difficulty
        # lines of the description; X presses there.
        top, bottom = ui.DESCRIPTION[1] + 20, ui.DESCRIPTION[1] + ui.PROMPT_BOUNDARY - 20
        self.axis(self.RIGHT_Y, -0.45)
        try:
            h.wait_until(lambda: (at := self.pointer()) and at[1] < bottom,
                         "the pad's pointer reaches the difficulty lines")
        finally:
            self.axis(self.RIGHT_Y, 0)
        self.held_for_reads()
        x, y = self.pointer()
        self.assertTrue(top < y < bottom and 56 < x < 56 + 689, (x, y))
        self.tap(self.X)
        p.wait(lambda s: ui.region(p, s, ui.UNDER_DESCRIPTION) != closed, "the prompt opens")
        # In the prompt: up from the empty field is 1, A answers: the easiest.
        self.tap(self.UP)
        self.tap(self.A)
        shot = p.wait(lambda s: s if p.region(s, *DIFFICULTY_LINE) != before else None,
                      "the difficulty line changes")
        self.assert_fixture(shot, DIFFICULTY_LINE, EASIEST_FIXTURE)
        # The real mouse hides the pad's pointer.
        p.move(*ui.BACKGROUND_POINT)
        h.wait_until(lambda: self.pointer() is None, "the mouse hides the pad's pointer")

        # A closes the page; down, A, A start a game (300 ms a tick now).
        self.tap(self.A)
        ui.wait_menu(p, "the settings page closes")
        self.tap(self.DOWN)
        ui.wait_highlight(p, {ui.NEW_GAME}, "new game highlighted")
        self.tap(self.A)
        p.wait(lambda s: ui.page_shown(p, s), "the new-game page opens")
        self.tap(self.START)
        ui.wait_game(p)

        # The left stick held left turns the snake left, tick after tick.
        positions = ui.head_moves(p, 2)
        self.axis(self.LEFT_X, -1)
        try:
            positions += ui.head_moves(p, 3, last=positions[-1])
        finally:
            self.axis(self.LEFT_X, 0)
        turned = ui.turn(ui.direction(*positions[:2]), ui.direction(*positions[-2:]))
        self.assertGreaterEqual(turned, 2 * 30 - 8, f"held left did not turn: {positions}")
        # B leaves the game.
        self.tap(self.B)
        ui.wait_menu(p, "B leaves the game for the menu")


class PadLookingTest(b.PageTestCase):
    """The browser reads gamepads on a thread of its own from the first look for them: the page
    looks from its start until the first key, click or touch, and again from its pad button."""

    # Counts the page's looks: getGamepads calls and gamepad event listeners on the window.
    SPY = """
      (function () {
        window.padLooks = {calls: 0, listeners: 0};
        var get = navigator.getGamepads.bind(navigator);
        navigator.getGamepads = function () { padLooks.calls++; return get(); };
        var add = window.addEventListener, remove = window.removeEventListener;
        window.addEventListener = function (type) {
          if (String(type).indexOf("gamepad") === 0) padLooks.listeners++;
          return add.apply(this, arguments);
        };
        window.removeEventListener = function (type) {
          if (String(type).indexOf("gamepad") === 0) padLooks.listeners--;
          return remove.apply(this, arguments);
        };
      })();"""

    def setUp(self):
        script = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": self.SPY})
        self.addCleanup(self.browser.cdp, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]})
        super().setUp()
        ui.wait_menu(self.page, "the menu is drawn")

    def looks(self):
        return self.page.driver.execute_script("return [padLooks.calls, padLooks.listeners];")

    def pad_button(self):
        return self.page.driver.find_element("id", "pads")

    def test_looking_stops_at_the_first_key_and_the_pad_button_looks_again(self):
        p = self.page
        self.assertGreater(self.looks()[1], 0, "pads looked for from the start")
        self.assertFalse(self.pad_button().is_displayed())
        p.key("Down")
        ui.wait_highlight(p, {ui.NEW_GAME}, "the first key reaches the menu")
        h.wait_until(lambda: self.looks()[1] == 0, "the page stops listening for pads")
        calls = self.looks()[0]
        p.key("Down")
        ui.wait_highlight(p, {ui.SETTINGS}, "the next key reaches the menu")
        self.assertEqual(self.looks()[0], calls, "no look for pads after the first key")
        self.assertTrue(self.pad_button().is_displayed())

        self.pad_button().click()
        h.wait_until(lambda: self.looks()[1] > 0, "the pad button looks for pads again")
        self.assertFalse(self.pad_button().is_displayed())
        self.assertEqual(p.focused(), "canvas", "the keys stay with the game")


if __name__ == "__main__":
    b.main()
