# @file What the test build of the game (voltaris_probed) tells of each frame it shows.
"""The probed game writes one line to its standard output for every frame, once the frame is on
the screen: its number, the head's centre in the field's pixels, the heading, the length, the
volts collected and whether the game is over. A test follows the game's own ticks through these
lines, however slowly it looks at the screen on a busy machine. The desktop's lines come through
a pipe (Probe); the page's through its console, where PAGE_LINES keeps them for PageProbe."""

import collections
import threading
import time

# at: when the page showed the frame (performance.now(), ms); None on the desktop.
Frame = collections.namedtuple("Frame", "number head heading length volts over at",
                               defaults=(None,))

# Run in every page before its own scripts: a probed page's standard output is console.log, and
# its frames' lines are kept in window.voltarisFrames with the time each came, off the console.
PAGE_LINES = """(function () {
  var log = console.log;
  window.voltarisFrames = [];
  console.log = function (line) {
    if (typeof line === "string" && line.indexOf("frame ") === 0) {
      window.voltarisFrames.push([performance.now(), line]);
      return;
    }
    return log.apply(console, arguments);
  };
})();"""
# How often a page is asked for frames while a test waits for one.
PAGE_POLL_S = 0.05


# Where each name stands in a line; the values follow their names.
NAMES = ((0, "frame"), (2, "head"), (5, "heading"), (7, "length"), (9, "volts"), (11, "over"))


def parse(line):
    """A Frame from one line ("frame 7 head 373 353 heading 0 length 4 volts 0.00 over 0"),
    or None for a line that is none."""
    words = line.split()
    if len(words) != 13 or any(words[i] != name for i, name in NAMES):
        return None
    return Frame(int(words[1]), (int(words[3]), int(words[4])), int(words[6]), int(words[8]),
                 float(words[10]), words[12] == "1")


class Probe:
    """The frames read from the game's output so far, by a thread of their own."""

    def __init__(self, stream):
        self._frames = []
        self._changed = threading.Condition()
        self._ended = False
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        with stream:  # to the end of the game's output
            for line in stream:
                frame = parse(line.decode(errors="replace"))
                if frame is None:
                    continue
                with self._changed:
                    self._frames.append(frame)
                    self._changed.notify_all()
        with self._changed:
            self._ended = True
            self._changed.notify_all()

    def count(self):
        """How many frames have been shown so far: a place to read on from."""
        with self._changed:
            return len(self._frames)

    def latest(self):
        with self._changed:
            return self._frames[-1] if self._frames else None

    def since(self, index, timeout):
        """The frames from index on, waiting for at least one; fails when none comes in time."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while len(self._frames) <= index:
                left = deadline - time.monotonic()
                if self._ended or left <= 0:
                    raise AssertionError(f"no frame after frame {index} within {timeout:g} s"
                                         + (" (the game has ended)" if self._ended else ""))
                self._changed.wait(left)
            return self._frames[index:]


class Moves:
    """The head's places tick by tick from the moment this is made, none missed: each tick moves
    the head, and every frame the game shows says where it is."""

    def __init__(self, probe, crashed):
        self._probe, self._crashed = probe, crashed
        self._next = probe.count()
        self._pending = []  # places read but not yet handed out by next()
        latest = probe.latest()
        self.last = latest.head if latest else None

    def new(self, timeout):
        """Every place the head took since the last call, waiting for at least one. Raises
        crashed() when the game ends instead."""
        places, self._pending = self._pending, []
        while not places:
            latest = self._probe.latest()
            if latest is not None and latest.over:  # perhaps before these moves were asked for
                raise self._crashed()
            frames = self._probe.since(self._next, timeout)
            self._next += len(frames)
            for f in frames:
                if f.over:
                    raise self._crashed()
                if f.head != self.last:
                    places.append(f.head)
                    self.last = f.head
        return places

    def next(self, count, timeout):
        """The next count places, in order."""
        places = []
        while len(places) < count:
            places += self.new(timeout)
        self._pending = places[count:]
        return places[:count]


class PageProbe:
    """The frames a probed page has shown (PAGE_LINES), read from it as the test asks: the same
    calls as Probe. evaluate gives a script expression's value in the page."""

    def __init__(self, evaluate):
        self._evaluate = evaluate
        self._frames = []
        self._lines = 0  # of window.voltarisFrames read so far

    def _read(self):
        new = self._evaluate("window.voltarisFrames.slice(%d)" % self._lines) or []
        self._lines += len(new)
        for at, line in new:
            frame = parse(line)
            if frame is not None:
                self._frames.append(frame._replace(at=at))

    def count(self):
        self._read()
        return len(self._frames)

    def latest(self):
        self._read()
        return self._frames[-1] if self._frames else None

    def since(self, index, timeout):
        deadline = time.monotonic() + timeout
        while True:
            self._read()
            if len(self._frames) > index:
                return self._frames[index:]
            if time.monotonic() > deadline:
                raise AssertionError(f"no frame after frame {index} within {timeout:g} s")
            time.sleep(PAGE_POLL_S)
