# @file Where things are on Voltaris's two screens, how they look, and the moves a player makes.
"""Knowledge of the menu and game screens for the end-to-end tests.

Places are pixels of the 800 x 600 picture area (the menu) or field (the game); xwindow.Game
turns them into screen pixels. Looks are checked against the design pictures themselves, so a
picture shown in the wrong place, at the wrong scale or not at all is caught exactly.
"""

import functools
import math
import os

from harness import probe as probing
from harness import xwindow as h

PICTURES = os.environ.get("VOLTARIS_PICTURES") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "screens", "pictures")


@functools.cache
def picture(name):
    return h.Picture(os.path.join(PICTURES, name + ".png"))


def rows(name, x=0, y=0, w=None, hgt=None):
    return picture(name).rgb_rows(x, y, w, hgt)


# --- Menu -------------------------------------------------------------------------------------

MENU_BACKGROUND = "picMenuBackground"
FRAME_COLOUR = (40, 51, 111)

NEW_GAME, SETTINGS, HELP, END = range(4)
# Highlight pictures: left edge, and top and picture of each entry.
ENTRY_LEFT = 558
ENTRY_TOPS = (153, 199, 241, 287)
ENTRY_PICTURES = ("picEntryNewGame", "picEntrySettings", "picEntryHelp", "picEntryEnd")
# A point of each entry's hot area where no other hot area lies.
ENTRY_POINTS = ((650, 175), (650, 220), (650, 262), (620, 305))
# A point of the picture area's own background, clear of every hot area.
BACKGROUND_POINT = (300, 300)

# The page: panel over the top, heading and description labels, the OK mark.
PAGE_PANEL = "picPagePanel"
PANEL_STRIP = (0, 0, 800, 30)  # a band of the panel that no label covers
HEADING = (32, 48, 729, 41)
DESCRIPTION = (56, 96, 689, 217)
# The difficulty and the sound lines of the settings description.
DIFFICULTY_LINE = (56, 144, 260, 28)
SOUND_LINE = (56, 228, 260, 28)
OK_MARK = (660, 312, 99, 59)
OK_POINT = (709, 341)
# Presses on the description ask for the difficulty above this many pixels below its top
# (1700 twips), for the sound below.
PROMPT_BOUNDARY = 113
# A band of the page below the description and clear of the OK mark; the prompt dialog covers
# it on a 1024 x 768 screen.
UNDER_DESCRIPTION = (150, 330, 450, 40)


def shows_background_band(game, shot, name, band):
    x, y, w, hgt = band
    return game.mismatch(shot, x, y, rows(name, x, y, w, hgt)) == 0


def menu_plain(game, shot):
    """The whole picture area is the menu background: no page, no highlight."""
    return game.mismatch(shot, 0, 0, rows(MENU_BACKGROUND)) == 0


def page_shown(game, shot):
    return shows_background_band(game, shot, PAGE_PANEL, PANEL_STRIP)


def highlighted(game, shot):
    """Indices of the highlighted entries; fails when an entry shows neither of its looks."""
    found = set()
    for k, (top, name) in enumerate(zip(ENTRY_TOPS, ENTRY_PICTURES)):
        pic = picture(name)
        if game.mismatch(shot, ENTRY_LEFT, top, pic.rgb_rows()) == 0:
            found.add(k)
        elif game.mismatch(shot, ENTRY_LEFT, top,
                           rows(MENU_BACKGROUND, ENTRY_LEFT, top, pic.width, pic.height)) != 0:
            raise AssertionError(f"entry {k} is neither plain nor highlighted")
    return found


def region(game, shot, box):
    return game.region(shot, *box)


def wait_menu(game, what="the menu shows with nothing highlighted"):
    return game.wait(lambda s: menu_plain(game, s), what)


def wait_highlight(game, expected, what):
    def lit(shot):
        try:
            return highlighted(game, shot) == expected
        except AssertionError:
            return False  # a look amid a change; an entry drawn wrong shows at the timeout
    return game.wait(lit, what)


def open_settings(game):
    game.move(*ENTRY_POINTS[SETTINGS])
    wait_highlight(game, {SETTINGS}, "the pointer highlights the settings entry")
    game.click(*ENTRY_POINTS[SETTINGS])
    return game.wait(lambda s: page_shown(game, s), "the settings page opens")


def open_prompt(game, press):
    """Presses on the settings description (button, y below the label's top) and waits for the
    prompt; returns a digest of what the page shows under it, to see the prompt go again."""
    closed = region(game, game.shot(), UNDER_DESCRIPTION)
    button, label_y = press
    game.click(DESCRIPTION[0] + 150, DESCRIPTION[1] + label_y, button)
    game.wait(lambda s: region(game, s, UNDER_DESCRIPTION) != closed, "the prompt opens")
    return closed


def answer_prompt(game, press, keys=(), text=None):
    """Opens a prompt, types text and/or presses keys, and waits until the prompt has gone. The
    description may be redrawn a moment later: callers wait for what they expect of it."""
    closed = open_prompt(game, press)
    if text:
        game.type(text)
    game.key(*keys)
    game.wait(lambda s: region(game, s, UNDER_DESCRIPTION) == closed, "the prompt closes")


def double_click_opens_the_page_and_no_prompt(test, game):
    """A double click on Nastavení: the first click opens the page, the second press (on the
    description the first brought up) opens no prompt; then one press there opens it as ever."""
    game.double_click(*ENTRY_POINTS[SETTINGS])
    page = game.wait(lambda s: s if page_shown(game, s) else None, "the settings page opens")
    # Events are handled in order: once the OK mark lights for the pointer moved after the
    # double click, its second press has been handled too (an open prompt would take the
    # pointer, and the mark would not light).
    game.move(*OK_POINT)
    ok = picture("picOkHighlight")
    shot = game.wait(lambda s: s if game.mismatch(s, OK_MARK[0], OK_MARK[1],
                                                   ok.rgb_rows()) == 0 else None,
                     "the OK mark lights under the pointer, no prompt in the way")
    test.assertEqual(region(game, shot, UNDER_DESCRIPTION),
                     region(game, page, UNDER_DESCRIPTION), "a prompt opened")
    answer_prompt(game, (1, 40), ("Escape",))


def choose_easiest(game):
    """Sets the difficulty to the slowest, 300 ms a tick, through the settings prompt."""
    wait_menu(game, "the menu shows")
    open_settings(game)
    before = region(game, game.shot(), DESCRIPTION)
    answer_prompt(game, (1, 40), ("Return",), text="1")
    game.wait(lambda s: region(game, s, DESCRIPTION) != before, "the new difficulty shows")
    game.click(*OK_POINT)
    wait_menu(game, "the settings page closes")


# --- The menu by fingers (a page on a touch screen: harness.browser.Phone) ----------------------

# The prompt's OK button from its text field's right and bottom edges: under the field, left of
# Storno (two 96-pixel buttons 10 apart, 14 below the field, 28 high).
PROMPT_OK_FROM_FIELD = (-154, 28)


def tap_settings(game):
    wait_menu(game, "the menu is drawn")
    game.tap(*ENTRY_POINTS[SETTINGS])
    return game.wait(lambda s: page_shown(game, s), "a tap opens the settings page")


def tap_prompt(game, label_y):
    """Taps the settings description label_y below its top; the prompt opens with the page's
    field over its own, focused for the phone's keyboard. Returns the field in canvas pixels."""
    game.tap(DESCRIPTION[0] + 150, DESCRIPTION[1] + label_y)
    field = h.wait_until(game.answer_field, "the page lays its field over the prompt's")
    h.wait_until(lambda: game.focused() == "answer", "the field takes the keyboard")
    return field


def tap_prompt_ok(game, field):
    x, y, w, hgt = field
    game.tap(x + w + PROMPT_OK_FROM_FIELD[0], y + hgt + PROMPT_OK_FROM_FIELD[1])
    h.wait_until(lambda: game.answer_field() is None, "the prompt closes")


def tap_difficulty(game, number):
    """From the menu: the difficulty typed on the phone's keyboard, then back to the menu."""
    tap_settings(game)
    before = region(game, game.shot(), DESCRIPTION)
    field = tap_prompt(game, 20)
    game.type_on_keyboard(number)
    tap_prompt_ok(game, field)
    game.wait(lambda s: region(game, s, DESCRIPTION) != before, "the new difficulty shows")
    game.tap(*OK_POINT)
    wait_menu(game, "the settings page closes")


def tap_new_game(game):
    game.tap(*ENTRY_POINTS[NEW_GAME])
    game.wait(lambda s: page_shown(game, s), "a tap opens the new-game page")
    game.tap(*OK_POINT)
    return wait_game(game)


# --- Game -------------------------------------------------------------------------------------

FIELD_BACKGROUND = "picFieldBackground"
HEAD_START = (333, 333)  # top-left of the head in the first frame, heading right
HEAD_HALF = 20           # from the head's corner to the middle of its 41 pixels
SEGMENT_TOP = 344        # the body's row, centred on the head's
STEP = 20
# A turn is 30 degrees a tick: a move counts as turned from 20 degrees on.
TURNED_DEG = 20
# Moves a held arrow may take to show its turn: the press may land just after a tick, and a
# look missed under load merges two moves into one.
TURN_TICKS = 4
# Ticks a first look at the game may come late by on a busy machine.
LATE_TICKS = 4
# A random zone may sit across the path a steering test needs; try a fresh game that often.
ATTEMPTS = 3
SUMMARY_BOX_COLOUR = (34, 46, 130)
# Where EndGame prints on its dark-blue boxes: heading, summary and the Enter prompt.
SUMMARY_LINES = ((328, 232), (168, 259), (280, 278))
# The pause prints its words on boxes in the same places; only "Konec hry!" reaches this far.
END_HEADING_ONLY = (400, 232)
# The pause's way on ("Pro pokračování stiskněte P!") right under its heading, where the line
# for a tap on a touch screen also runs; left of it, that line alone.
PAUSE_LINES = ((328, 232), (280, 259))
PAUSE_TAP_LINE = (168, 259)
END_BUTTON_POINT = (782, 583)
# Places in the status panels: a sure sign that the game screen shows.
STATUS_PANEL_STRIP = (0, 590, 120, 10)
# Status texts and their colours (antialiased, so only near matches).
STATUS_TEXTS = (
    ("length word", (16, 560, 68, 27), (64, 0, 0)),
    ("length", (96, 544, 82, 55), (34, 44, 98)),
    ("voltage", (616, 544, 112, 16), (64, 0, 0)),
)
VOLTAGE_TEXT = STATUS_TEXTS[2][1]
# The voltage line as printed: it runs on past its label's width, its comma below the label.
VOLTAGE_LINE = (616, 544, 140, 20)


def voltage_ink(colour):
    """The dark red of the status texts, antialiased edges included: the panel under them is a
    light lavender, the ink has next to no blue."""
    return colour[2] < 150


# The white plus on the head: both bars at least this long, of pixels at least this light.
PLUS_BAR = 16
PLUS_WHITE = 230
HEAD = "picHead"
# How far from where its plus suggests the head's picture is looked for.
HEAD_SLACK = 14


def game_screen(game, shot):
    return shows_background_band(game, shot, FIELD_BACKGROUND, STATUS_PANEL_STRIP)


def wait_game(game):
    return game.wait(lambda s: game_screen(game, s), "the game screen shows")


def start_by_keys(game):
    """From the menu with nothing lit: Enter opens the new-game page, Enter again starts."""
    game.key("Return")
    game.wait(lambda s: page_shown(game, s), "the new-game page opens")
    game.key("Return")
    return wait_game(game)


def _boxed(game, shot, x, y):
    return game.count(shot, x, y, 60, 12, lambda c: c == SUMMARY_BOX_COLOUR) >= 60 * 12 // 3


def summary_shown(game, shot):
    """All three lines of the end-of-game summary sit on their dark-blue boxes."""
    return all(_boxed(game, shot, x, y) for x, y in SUMMARY_LINES + (END_HEADING_ONLY,))


def paused(game, shot):
    """The pause's heading and the line under it sit on the end's boxes, its heading "Pauza"
    shorter than the end's; with or without the line for a tap."""
    return (all(_boxed(game, shot, x, y) for x, y in PAUSE_LINES) and
            not _boxed(game, shot, *END_HEADING_ONLY))


def pause_tells_of_a_tap(game, shot):
    """The paused field shows the line for a tap on a touch screen."""
    return _boxed(game, shot, *PAUSE_TAP_LINE)


def wait_paused(game, what):
    """The first look at the paused game; raises Crashed when the game ended first."""
    def pause_shown(shot):
        if summary_shown(game, shot):
            raise Crashed()
        return shot if paused(game, shot) else None

    return game.wait(pause_shown, what)


class LogicalView:
    """A shot of a picture area drawn at a fractional scale, read as the 800 x 600 picture area:
    each of its pixels is the screen pixel in its middle (a FittedGeometry's)."""

    def __init__(self, shot, geo):
        self._shot = shot
        self._xs = [geo.middle(x, 0)[0] for x in range(800)]
        self._ys = [geo.middle(0, y)[1] for y in range(600)]

    def px(self, x, y):
        return self._shot.px(self._xs[x], self._ys[y])

    def rgb_row(self, x, y, w):
        row = self._shot.rgb_row(0, self._ys[y], self._xs[-1] + 1)
        out = bytearray(w * 3)
        for i, sx in enumerate(self._xs[x : x + w]):
            out[i * 3 : i * 3 + 3] = row[sx * 3 : sx * 3 + 3]
        return bytes(out)


def head_centre(game, shot):
    """Centre (field pixels) of the head, found by the white plus on it (both bars long, which
    neither the body's small plus nor the zone's minus has) and placed by its whole picture.
    None if there is none."""
    geo = game.geo
    if getattr(geo, "factor", 1) != 1:
        # Drawn at the screen's resolution: each picture-area pixel read at its middle.
        shot, x0, y0 = LogicalView(shot, geo), 0, 0
    elif getattr(geo, "scale", 1) != 1:
        raise ValueError("the head is looked for on unenlarged screens only")
    else:
        x0, y0 = geo.at(0, 0)
    white = bytes(255 if v >= PLUS_WHITE else 0 for v in range(256))
    bar = b"\xff" * PLUS_BAR
    # A ring drawn across a bar would cut it; its pixels count as part of the bar.
    ring = [bytes(255 if v & r == r else 0 for v in range(256)) for r in RING_COLOUR]

    def light(x, y):
        if not 0 <= y < 600:
            return False
        colour = shot.px(x0 + x, y0 + y)
        return min(colour) >= PLUS_WHITE or ring_shows(colour)

    # Every other row is enough to cross a bar five pixels thick.
    first = None
    for y in range(0, 600, 2):
        line = shot.rgb_row(x0, y0 + y, 800)
        lows = bytes(map(min, line[0::3], line[1::3], line[2::3])).translate(white)
        rings = [int.from_bytes(line[c::3].translate(ring[c]), "big") for c in range(3)]
        lows = (int.from_bytes(lows, "big") | rings[0] & rings[1] & rings[2]).to_bytes(800, "big")
        start = lows.find(bar)
        while start >= 0:
            end = start
            while end < 800 and lows[end] == 255:
                end += 1
            cx = (start + end - 1) // 2
            top, bottom = y, y
            while light(cx, top - 1):
                top -= 1
            while light(cx, bottom + 1):
                bottom += 1
            plus = bottom - top + 1 >= PLUS_BAR
            # A run merged with light pixels beside it may miss the upright bar; the head's
            # picture is still looked for around it.
            rough = (cx, (top + bottom) / 2 if plus else y)
            exact = _head_at(shot, x0, y0, rough)
            if exact is not None:
                return exact
            if plus:
                # A light plus that no head picture explains: a battery's, say. Look on.
                first = first or rough
            start = lows.find(bar, end)
    return first


def _head_at(shot, x0, y0, rough):
    """The exact centre near `rough`, or None: where the screen holds every lit bit of the head
    picture, but where a zone's ring crosses it. The plus alone can read a few pixels off where a
    battery or segment ORed over it is light too; painting by OR only adds bits, so the head's
    true place always passes this test."""
    head = _head_rows()
    size = len(head)
    for dx, dy in _nearest_first(HEAD_SLACK):
        x, y = round(rough[0]) - HEAD_HALF + dx, round(rough[1]) - HEAD_HALF + dy
        if (0 <= x <= 800 - size and 0 <= y <= 600 - size and
                all(_holds(shot.rgb_row(x0 + x, y0 + y + j, size), want, bits)
                    for j, (want, bits) in enumerate(head))):
            return x + HEAD_HALF, y + HEAD_HALF
    return None


@functools.cache
def _head_rows():
    return [(r, int.from_bytes(r, "big")) for r in rows(HEAD)]


def _holds(got, want, bits):
    """Whether a screen row holds a picture row painted by OR, ring pixels aside."""
    if int.from_bytes(got, "big") & bits == bits:
        return True
    return all(all(g & w == w for g, w in zip(got[i : i + 3], want[i : i + 3]))
               or ring_shows(got[i : i + 3]) for i in range(0, len(want), 3))


def ring_shows(colour):
    """A zone's ring is drawn over what lies under it, in its own colour; only pictures painted
    after it add bits to it."""
    return all(c & r == r for c, r in zip(colour, RING_COLOUR))


@functools.cache
def _nearest_first(slack):
    steps = range(-slack, slack + 1)
    return sorted(((dx, dy) for dy in steps for dx in steps), key=lambda d: d[0] ** 2 + d[1] ** 2)


class Crashed(Exception):
    """The snake met a zone or a wall that the test did not plan for (placements are random)."""


def head_moves(game, count, last=None, timeout=h.DEFAULT_WAIT_S):
    """The next `count` head positions other than `last`, one a tick. Raises Crashed when the
    game ends instead. The probed game tells every tick; otherwise the head is looked for on
    screenshots, and ticks missed between two looks under load merge into one move."""
    if getattr(game, "probe", None) is not None:  # the page's games have none
        moves = probing.Moves(game.probe, Crashed)
        first = [] if moves.last in (None, last) else [moves.last]
        if first and game.probe.latest().over:
            raise Crashed()
        return first + moves.next(count - len(first), timeout)
    positions = []
    for _ in range(count):
        def moved():
            shot = game.shot()
            if summary_shown(game, shot):
                raise Crashed()
            where = head_centre(game, shot)
            return where if where is not None and where != last else None

        last = h.wait_until(moved, "the head moves", timeout, game.display)
        positions.append(last)
    return positions


def frames(game, count, timeout=h.DEFAULT_WAIT_S):
    """The next `count` frames the probed game shows. Raises Crashed when it ends first."""
    start = game.probe.count()
    got = []
    while len(got) < count:
        got += game.probe.since(start + len(got), timeout)
        if any(f.over for f in got):
            raise Crashed()
    return got[:count]


def moves(game):
    """The head's places tick by tick from now on, none missed (the probed game alone)."""
    return probing.Moves(game.probe, Crashed)


def direction(a, b):
    """Heading in degrees (counter-clockwise, 0 = right) of the move from a to b on screen."""
    return math.degrees(math.atan2(a[1] - b[1], b[0] - a[0])) % 360


def turn(d1, d2):
    """Signed turn from heading d1 to d2 in degrees, counter-clockwise positive."""
    return (d2 - d1 + 180) % 360 - 180


# --- The first frame, piece by piece ----------------------------------------------------------

RING_COLOUR = (67, 87, 148)
BATTERY_PICTURES = tuple(f"picBattery{k:02d}" for k in range(16))
ZONE = "picZone"
# Batteries and zones lie in the upper field; below are the status panels and their texts.
PLAY_AREA_BOTTOM = 460


class Field:
    """What the field should show: the background with design pictures painted on it by OR, as
    the game paints them. Zone rings are drawn in one colour between the pictures, so a ring
    pixel is allowed wherever it shows, alone or under a picture painted after it."""

    def __init__(self, game, shot):
        self.game, self.shot = game, shot
        self._rows = [bytearray(r) for r in picture(FIELD_BACKGROUND).rgb_rows()]

    def paint(self, name, x, y):
        for j, line in enumerate(picture(name).rgb_rows()):
            row, start = self._rows[y + j], x * 3
            for i, v in enumerate(line):
                row[start + i] |= v

    def _fits(self, got, want):
        if got == want or got == RING_COLOUR:
            return True
        return (ring_shows(got) and
                all((g | w) == (r | w) for g, w, r in zip(got, want, RING_COLOUR)))

    def _want(self, x, y, over=None):
        row = self._rows[y]
        want = tuple(row[x * 3 : x * 3 + 3])
        return want if over is None else _or(want, over)

    def faults(self, name, x, y, limit=None):
        """Pixels of a picture's square that painting it at field x, y would not explain."""
        pic, faults = picture(name), 0
        for j in range(pic.height):
            for i in range(pic.width):
                got = self.game.px(self.shot, x + i, y + j)
                if not self._fits(got, self._want(x + i, y + j, pic.px(i, j))):
                    faults += 1
                    if limit is not None and faults >= limit:
                        return faults
        return faults

    def unexplained(self, bottom=PLAY_AREA_BOTTOM):
        """Field pixels above `bottom` that what has been painted does not explain."""
        left = set()
        for y in range(bottom):
            got = self.shot.rgb_row(*self.game.geo.at(0, y), 800)
            want = bytes(self._rows[y])
            if got == want:
                continue
            for x in range(800):
                if not self._fits(tuple(got[x * 3 : x * 3 + 3]), tuple(want[x * 3 : x * 3 + 3])):
                    left.add((x, y))
        return left

    def find(self, names, box, slack=2):
        """Paints and returns (name, x, y) of a picture that explains the cluster `box`, or
        None. The cluster's corner is where the picture's lit part starts, give or take slack."""
        for name in names:
            lx0, ly0, _, _ = _lit_box(name)
            pic = picture(name)
            for dy in range(-slack, slack + 1):
                for dx in range(-slack, slack + 1):
                    x, y = box[0] - lx0 + dx, box[1] - ly0 + dy
                    if (0 <= x <= 800 - pic.width and 0 <= y <= 600 - pic.height and
                            self.faults(name, x, y, limit=1) == 0):
                        self.paint(name, x, y)
                        return name, x, y
        return None


def _or(a, b):
    return (a[0] | b[0], a[1] | b[1], a[2] | b[2])


@functools.cache
def _lit_box(name):
    """Bounding box (x0, y0, x1, y1) of a picture's non-black pixels."""
    pic = picture(name)
    lit = [(i, j) for j in range(pic.height) for i in range(pic.width) if any(pic.px(i, j))]
    return (min(p[0] for p in lit), min(p[1] for p in lit),
            max(p[0] for p in lit), max(p[1] for p in lit))


def clusters(points, reach=3):
    """Groups of points whose neighbours lie within `reach` pixels; boxes (x0, y0, x1, y1)."""
    left, boxes = set(points), []
    while left:
        todo = [left.pop()]
        group = list(todo)
        while todo:
            x, y = todo.pop()
            for dx in range(-reach, reach + 1):
                for dy in range(-reach, reach + 1):
                    q = (x + dx, y + dy)
                    if q in left:
                        left.remove(q)
                        todo.append(q)
                        group.append(q)
        boxes.append((min(p[0] for p in group), min(p[1] for p in group),
                      max(p[0] for p in group), max(p[1] for p in group)))
    return boxes


def assert_framed(test, game, shot):
    """The 800 x 600 picture area centred on a 1024 x 768 screen at (112, 84), in its one-pixel
    frame, and black around it."""
    left, top = game.geo.at(0, 0)
    right, bottom = left + h.DESIGN_W, top + h.DESIGN_H
    test.assertEqual((left, top), (112, 84))
    ring = [(x, y) for x in range(left - 1, right + 1) for y in (top - 1, bottom)]
    ring += [(x, y) for y in range(top - 1, bottom + 1) for x in (left - 1, right)]
    test.assertEqual({shot.px(x, y) for x, y in ring}, {FRAME_COLOUR})
    outside = [(left - 2, top - 2), (right + 1, bottom + 1), (0, 0), (1023, 767)]
    test.assertEqual({shot.px(x, y) for x, y in outside}, {(0, 0, 0)})


def first_frame(test, game, shot, late_ticks):
    """The field of a game's first frame with the snake painted on it, and the head's centre.
    The head starts at HEAD_START heading right, the body's three segments in a row behind it;
    a slow first look may have missed up to late_ticks ticks, each moving the snake STEP right."""
    centre = head_centre(game, shot)
    test.assertIsNotNone(centre, "no head on the field")
    late = round((centre[0] - HEAD_START[0] - HEAD_HALF) / STEP)
    test.assertIn(late, range(late_ticks + 1), f"head at {centre}")
    field = Field(game, shot)
    hx, hy = HEAD_START[0] + STEP * late, HEAD_START[1]
    field.paint(HEAD, hx, hy)
    for j in (1, 2, 3):
        field.paint("picSegment", hx - STEP * j, SEGMENT_TOP)
    return field, centre


def assert_first_frame(test, game, shot, late_ticks):
    """A game's first frame: the snake where a game starts, one zone and one battery, each a
    whole design picture, nothing else on the field, and the three status texts."""
    field, _ = first_frame(test, game, shot, late_ticks)
    others = clusters(field.unexplained(), reach=6)
    found = [field.find((ZONE,) + BATTERY_PICTURES, box) for box in others]
    test.assertNotIn(None, found, f"unexplained drawing in {others}")
    kinds = sorted("zone" if name == ZONE else "battery" for name, _, _ in found)
    test.assertEqual(kinds, ["battery", "zone"])
    test.assertEqual(clusters(field.unexplained()), [], "drawn but not explained")
    for name, (x, y, w, hgt), colour in STATUS_TEXTS:
        with test.subTest(status=name):
            ink = game.count(shot, x, y, w, hgt, lambda c: h.near(c, colour, 24))
            test.assertGreater(ink, 15, f"no {name} in the status panel")


# --- A collected voltage and its decimal mark (probed games: key_down and key_up) --------------

# The batteries' volts by picture; the 9 V one alone writes no decimal separator.
VOLTS = {name: 9 if k == 0 else 1.5 if k in (1, 11) else 4.5 if k == 2 else 1.2
         for k, name in enumerate(BATTERY_PICTURES)}
# Steering towards a battery: the heading is left alone within this many degrees of it, and a
# battery not reached in this many ticks (circling it, say) counts as a game in the way.
AIM_DEG = 15
CHASE_TICKS = 60
# The tightest circle the snake runs, turning 30 degrees a tick: a battery inside it on the side
# it turns to is only circled, so the snake runs straight on until the battery lies outside.
TURN_RADIUS = STEP / (2 * math.sin(math.radians(15)))
# A point sits on the baseline: a glyph of ink no higher than this above it.
POINT_HEIGHT = 3


class InTheWay(Crashed):
    """The battery chased was not reached, or is worth no decimal separator."""


def collect_a_decimal_battery(test, game):
    """In a probed game just started at 300 ms a tick, steers the head by held arrows onto the
    battery of its first frame until the game has collected it. Returns the shots from before
    (showing "0 V") and after; raises InTheWay when that battery is the 9 V one, is not reached,
    or another was collected first."""
    shot = game.shot()
    ahead = game.probe.latest()  # the frame the shot shows, or a later one
    if ahead.over:
        raise Crashed()
    late = max(LATE_TICKS, round((ahead.head[0] - HEAD_START[0] - HEAD_HALF) / STEP))
    # The snake circles while the field is read: on a busy machine reading it may take longer
    # than the run into a wall.
    game.key_down("Left")
    held = "Left"
    try:
        field, _ = first_frame(test, game, shot, late)
        found = [field.find(BATTERY_PICTURES, box) for box in clusters(field.unexplained(), reach=6)]
        name, bx, by = next(f for f in found if f is not None and f[0] != ZONE)
        if VOLTS[name] == int(VOLTS[name]):
            raise InTheWay()
        side = picture(name).width
        held = None  # the chase takes the held key over
        shots = chase(game, (bx + side / 2, by + side / 2), head_moves(game, 2), "Left")
    finally:
        if held:
            game.key_up(held)
    if abs(game.probe.latest().volts - VOLTS[name]) > 0.01:
        raise InTheWay()  # the circling snake collected another battery first
    return shots


def chase(game, target, positions, held=None):
    """Steers the probed game's head from its last two positions onto `target` by held arrow
    keys, a tick at a time, until it collects a battery; returns screenshots from before ("0 V")
    and after. Each turn is chosen from the newest place the game told of. held: the arrow already
    held down, which the chase takes over."""
    first = game.shot()
    if game.probe.latest().volts:  # collected before the chase began: no "0 V" to read against
        raise InTheWay()
    moves = probing.Moves(game.probe, Crashed)
    try:
        for _ in range(CHASE_TICKS):
            off = turn(direction(*positions[-2:]), direction(positions[-1], target))
            key = "Left" if off > AIM_DEG else "Right" if off < -AIM_DEG else None
            if key and within_turn(positions[-2:], target, key == "Left"):
                key = None
            if key != held:
                if held:
                    game.key_up(held)
                if key:
                    game.key_down(key)
                held = key
            positions += moves.new(h.DEFAULT_WAIT_S)
            if game.probe.latest().volts:
                before = game.region(first, *VOLTAGE_TEXT)
                return first, game.wait(lambda s: s if game.region(s, *VOLTAGE_TEXT) != before
                                        else None, "the collected voltage shows")
    finally:
        if held:
            game.key_up(held)
    raise InTheWay()


def within_turn(last_two, target, left):
    """Whether target lies inside the circle the head, moving from last_two[0] to last_two[1],
    would run on turning left (or right) every tick."""
    (x, y), heading = last_two[1], math.radians(direction(*last_two))
    side = heading + (math.pi / 2 if left else -math.pi / 2)
    centre = (x + TURN_RADIUS * math.cos(side), y - TURN_RADIUS * math.sin(side))
    return math.dist(centre, target) < TURN_RADIUS


def decimal_mark(game, before, after):
    """The decimal separator of the voltage written in `after` where `before` showed "0 V":
    "," (a mark reaching below the digits' baseline), "." (a short mark on it) or None."""
    x, y, w, hgt = VOLTAGE_LINE
    ink = lambda shot: {(i, j) for j in range(hgt) for i in range(w)
                        if voltage_ink(game.px(shot, x + i, y + j))}
    was, now = ink(before), ink(after)
    number = min(i for i, _ in was ^ now)  # "Získané napětí: " stays where it was
    baseline = max(j for i, j in was if i >= number)
    marks = [(i, j) for i, j in now if i >= number]
    if any(j > baseline for _, j in marks):
        return ","
    # Glyphs are runs of columns with ink, apart: the point is the one that stays low.
    columns = sorted({i for i, _ in marks})
    runs, start = [], columns[0]
    for a, b in zip(columns, columns[1:] + [None]):
        if b != a + 1:
            runs.append((start, a))
            start = b
    for first, last in runs:
        if all(j >= baseline - POINT_HEIGHT for i, j in marks if first <= i <= last):
            return "."
    return None
