# @file Runs the browser build in headless chromium, served from a local port, and works its canvas.
"""Harness for the browser tests (Debian's chromium, chromium-driver and python3-selenium).

The folder is served from a thread of this process on a free port; chromedriver and chromium
run in a process group of their own that is killed at the end, whatever happened, and every wait
is bounded. The canvas is read pixel for pixel through the page (getImageData), so the checks
of the desktop end-to-end tests (harness.ui) apply unchanged: the page is a Game whose screen is
the 800 x 600 picture area itself.
"""

import base64
import contextlib
import functools
import http.server
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request
import zlib

from harness import probe as probing
from harness import process
from harness import xwindow as h  # the desktop tests' screen checks

try:
    from selenium import webdriver
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.mouse_button import MouseButton
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.chromium.remote_connection import ChromiumRemoteConnection
except ImportError:  # reported as a skip by main()
    webdriver = None

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
# Everything the tests do together must end within this; a hang fails instead of blocking CI.
TOTAL_TIMEOUT_S = 300
START_TIMEOUT_S = 20
KEY_GAP_S = 0.06  # between the keys of a sequence, as a person types

# A window in which the game shows at scale 1: canvas pixels are CSS pixels.
WINDOW = (1024, 768)
CHROMIUM_FLAGS = ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                  "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync",
                  "--window-size=%d,%d" % WINDOW)

XDOTOOL_KEYS = {"Return": "ENTER", "Escape": "ESCAPE", "BackSpace": "BACKSPACE",
                "Left": "LEFT", "Right": "RIGHT", "Up": "UP", "Down": "DOWN"}

# The canvas as deflated, base64 RGBA, read through the 2D context SDL draws with. Compressed in
# the page: the driver's connection moves a whole frame's text slowly (over a second).
_GRAB = """
var done = arguments[arguments.length - 1];
var c = document.getElementById("canvas");
var w = c.width, h = c.height;  // as read: the program may size the canvas meanwhile
var d = c.getContext("2d").getImageData(0, 0, w, h).data;
var packed = new Blob([d]).stream().pipeThrough(new CompressionStream("deflate"));
new Response(packed).arrayBuffer().then(function (buffer) {
  var bytes = new Uint8Array(buffer), s = "";
  for (var i = 0; i < bytes.length; i += 0x8000)
    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  done([w, h, btoa(s)]);
});
"""


# Every securitypolicyviolation of the page, recorded before the page's own scripts run.
WATCH_POLICY = """
window.policyViolations = [];
document.addEventListener("securitypolicyviolation", function (e) {
  window.policyViolations.push(e.violatedDirective + " " + e.blockedURI);
});
"""


def missing():
    if webdriver is None:
        return ["python3-selenium (run under /usr/bin/python3)"]
    return [p for p in (CHROMIUM, CHROMEDRIVER) if not os.access(p, os.X_OK)]


def main():
    """unittest.main with a skip (77) when the browser tools are missing, the folder from argv."""
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        print("usage: test_page.py <folder with index.html, voltaris.js, voltaris.wasm>",
              file=sys.stderr)
        sys.exit(2)
    use_folder(sys.argv.pop(1))
    process.main(missing(), TOTAL_TIMEOUT_S)


def use_folder(folder):
    """The browser build's folder (web/) for every browser of the tests, and beside it the probed
    page's (web-probed/), which the tests that follow a running game open."""
    LocalBrowser.folder = os.path.abspath(folder)
    probed = os.path.join(os.path.dirname(LocalBrowser.folder), "web-probed")
    LocalBrowser.probed_folder = probed if os.path.isdir(probed) else None


def _serve(folder, port=0):
    """A server for folder on a thread of its own, and its address."""
    handler = functools.partial(_QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class LocalBrowser:
    """What both engines' harnesses share: a local server for the folder, a profile folder of
    their own, and the browser's processes found and ended with it."""

    folder = None
    probed_folder = None  # the probed page's, served beside the folder's own (use_folder)
    engine = None  # names the profile folder
    proc = None  # leads the browser's process group: chromedriver, or Firefox itself

    def __init__(self, folder=None):
        self.server = self.probed_server = self.probed_url = None
        self._group = None
        self.profile = tempfile.mkdtemp(prefix="voltaris-%s-" % self.engine)
        try:
            self.serve(folder or self.folder)
            if folder is None and self.probed_folder:
                self.probed_server, self.probed_url = _serve(self.probed_folder)
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        raise NotImplementedError

    def page_url(self, probed=False):
        """The page's address: the folder's, or with probed the probed page's."""
        assert not probed or self.probed_url, "no probed page beside the folder (web-probed/)"
        return self.probed_url if probed else self.url

    def serve(self, folder, port=0):
        """Serves folder (on the same port again, given the last one: the same origin)."""
        self.server, self.url = _serve(folder, port)

    def stop_serving(self):
        """Stops the server, as a network gone would; returns its port."""
        port = self.server.server_address[1]
        self.server.shutdown()
        self.server.server_close()
        self.server = None
        return port

    def processes(self):
        """pid -> command line of this browser's processes still alive: its process group, and
        anything naming the profile folder."""
        group = self.proc.pid if self.proc is not None else self._group
        found = {}
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    cmd = f.read()
                with open("/proc/%s/stat" % pid) as f:
                    pgrp = int(f.read().rsplit(")", 1)[1].split()[2])
            except (OSError, ValueError, IndexError):
                continue
            if (pgrp == group or self.profile.encode() in cmd) and int(pid) != os.getpid():
                found[int(pid)] = cmd.split(b"\0")
        return found

    def leftovers(self):
        return sorted(self.processes())

    def _finish(self):
        """After the browser's session: its process group is killed (and remembered for
        leftovers), the server stops, anything of the browser that left its group (a helper that
        made a session of its own) goes by its id, and the profile goes."""
        if self.proc is not None:
            self._group = self.proc.pid
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
            self.proc = None
            self._log.close()
        if self.server is not None:
            self.stop_serving()
        if self.probed_server is not None:
            self.probed_server.shutdown()
            self.probed_server.server_close()
            self.probed_server = None
        deadline = time.monotonic() + 5
        while self.leftovers() and time.monotonic() < deadline:
            for pid in self.leftovers():
                with contextlib.suppress(ProcessLookupError):
                    os.kill(pid, signal.SIGKILL)
            time.sleep(0.1)
        shutil.rmtree(self.profile, ignore_errors=True)


class Browser(LocalBrowser):
    """A local server for the folder, and chromedriver with one headless chromium."""

    engine = "chromium"
    driver = None

    def __init__(self, folder=None, language=None):
        self.language = language  # the browser's language ("cs", "en"); its own where None
        super().__init__(folder)

    def _start(self):
        port = _free_port()
        self._log = open(os.path.join(self.profile, "chromedriver.log"), "wb")
        # A session of its own: chromium and its helpers are killed with chromedriver's group.
        self.proc = subprocess.Popen(
            [CHROMEDRIVER, "--port=%d" % port], stdout=self._log, stderr=subprocess.STDOUT,
            start_new_session=True, preexec_fn=process.die_with_parent)
        h.wait_until(lambda: self._answers(port), "chromedriver answers", START_TIMEOUT_S)

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + os.path.join(self.profile, "profile"))
        if self.language:
            # The interface's language, and the languages the page is told the user reads.
            options.add_argument("--lang=" + self.language)
            options.add_experimental_option("prefs", {"intl.accept_languages": self.language})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        # Chromium's own connection knows DevTools commands (cdp below).
        connection = ChromiumRemoteConnection("http://127.0.0.1:%d" % port, vendor_prefix="goog",
                                              browser_name="chrome")
        self.driver = webdriver.Remote(command_executor=connection, options=options)
        self.driver.set_script_timeout(10)
        self.driver.set_page_load_timeout(START_TIMEOUT_S)
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_POLICY})
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": probing.PAGE_LINES})

    def cdp(self, command, params=None):
        """A DevTools command to the page (emulated screens, page freezing, scripts run first)."""
        return self.driver.execute("executeCdpCommand",
                                   {"cmd": command, "params": params or {}})["value"]

    def _answers(self, port):
        if self.proc.poll() is not None:
            raise RuntimeError("chromedriver ended at start")
        try:
            with urllib.request.urlopen("http://127.0.0.1:%d/status" % port, timeout=1):
                return True
        except OSError:
            return False

    def close(self):
        if self.driver is not None:
            with contextlib.suppress(Exception):
                self.driver.quit()
            self.driver = None
        self._finish()


class CanvasShot(h.Shot):
    """The canvas's pixels (RGBA rows), read like a screenshot."""

    def __init__(self, width, height, rgba):
        self.width, self.height, self._rgba = width, height, rgba

    def px(self, x, y):
        i = (y * self.width + x) * 4
        return tuple(self._rgba[i : i + 3])

    def rgb_row(self, x, y, w):
        start = (y * self.width + x) * 4
        raw = self._rgba[start : start + w * 4]
        out = bytearray(w * 3)
        for c in range(3):
            out[c::3] = raw[c::4]
        return bytes(out)


def save_png(path, shot, box):
    """Writes a rectangle of a canvas look as a PNG (fixtures, failures)."""
    x, y, w, hgt = box
    rows = (shot._rgba[((y + j) * shot.width + x) * 4 : ((y + j) * shot.width + x + w) * 4]
            for j in range(hgt))
    CanvasShot(w, hgt, b"".join(rows)).save_png(path)


class Page(h.Game):
    """The game in the browser's page, worked by keys and pointer as a person would. The page is
    opened at scale 1 (index.html?scale=1): the canvas is the 800 x 600 picture area itself and
    the desktop tests' checks apply pixel for pixel. With probed, the probed page: self.probe
    tells each frame it shows (None otherwise)."""

    # What the page's address adds: its scale fixed, or nothing for the one it chooses.
    address = "?scale=1"

    def __init__(self, browser, probed=False):
        self.browser = browser
        self.driver = browser.driver
        self.geo = h.Geometry(h.DESIGN_W, h.DESIGN_H)  # no enlargement, no margin
        self.display = self  # where wait_until keeps the last look for failures
        self.last_shot = None
        self.probed = probed
        self.probe = None

    def canvas_rect(self):
        """Where the canvas lies on the page, in CSS pixels."""
        return self.driver.execute_script(
            "var r = document.getElementById('canvas').getBoundingClientRect();"
            "return {left: r.left, top: r.top, width: r.width, height: r.height};")

    def focused(self):
        """The id of the element that has the keyboard."""
        return self.driver.execute_script("return document.activeElement.id;")

    def open(self):
        self.driver.get(self.browser.page_url(self.probed) + self.address)
        if self.probed:
            self.probe = probing.PageProbe(lambda e: self.driver.execute_script(f"return {e};"))
        self.canvas = self.driver.find_element("id", "canvas")

    def ended(self):
        return self.driver.execute_script(
            "return !document.getElementById('status').hidden && "
            "!document.getElementById('restart').hidden")

    def status_text(self):
        return self.driver.find_element("id", "status-text").text

    def canvas_size(self):
        """The canvas's size in its pixels once the program has drawn at its scale."""
        return h.DESIGN_W, h.DESIGN_H

    def shot(self):
        width, height, data = self.driver.execute_async_script(_GRAB)
        rgba = zlib.decompress(base64.b64decode(data))
        want = self.canvas_size()
        if (width, height) != want:
            # The program sizes the canvas to its scale as it draws; until then nothing shows.
            width, height = want
            rgba = bytes(width * height * 4)
        self.last_shot = CanvasShot(width, height, rgba)
        return self.last_shot

    def errors(self):
        """Messages the page logged as errors (uncaught exceptions included), and any breach of
        its security policy."""
        logged = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        breaches = self.driver.execute_script("return window.policyViolations || [];")
        return logged + ["security policy: " + v for v in breaches]

    def _pointer(self, x, y):
        # Offsets count from the element's centre; the canvas shows at scale 1.
        return ActionBuilder(self.driver), int(x - h.DESIGN_W // 2), int(y - h.DESIGN_H // 2)

    def move(self, x, y):
        actions, dx, dy = self._pointer(x, y)
        actions.pointer_action.move_to(self.canvas, dx, dy)
        actions.perform()

    def click(self, x, y, button=1):
        actions, dx, dy = self._pointer(x, y)
        which = {1: MouseButton.LEFT, 2: MouseButton.MIDDLE, 3: MouseButton.RIGHT}[button]
        actions.pointer_action.move_to(self.canvas, dx, dy)
        actions.pointer_action.pointer_down(which).pointer_up(which)
        actions.perform()

    # Dispatches two presses of a double click on the canvas within one script: sent one by one,
    # a busy machine spreads them past the double-click time. The browser's own count goes with
    # each press (detail), as it does for the real mouse.
    _DOUBLE_CLICK = """
      var c = document.getElementById("canvas"), r = c.getBoundingClientRect();
      var x = r.left + (arguments[0] + 0.5) * r.width / arguments[2];
      var y = r.top + (arguments[1] + 0.5) * r.height / arguments[3];
      [1, 2].forEach(function (n) {
        ["mousedown", "mouseup"].forEach(function (type) {
          c.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true, view: window,
            clientX: x, clientY: y, button: 0, buttons: type === "mousedown" ? 1 : 0,
            detail: n}));
        });
      });"""

    def double_click(self, x, y):
        """A double click of the left button at x, y of the picture, the pointer moved there
        first."""
        self.move(x, y)
        self.driver.execute_script(self._DOUBLE_CLICK, x, y, h.DESIGN_W, h.DESIGN_H)

    def key(self, *names):
        for name in names:
            ActionChains(self.driver).send_keys(getattr(Keys, XDOTOOL_KEYS[name])).perform()
            time.sleep(KEY_GAP_S)

    def key_down(self, name):
        ActionChains(self.driver).key_down(getattr(Keys, XDOTOOL_KEYS[name])).perform()

    def key_up(self, name):
        ActionChains(self.driver).key_up(getattr(Keys, XDOTOOL_KEYS[name])).perform()

    def type(self, text):
        for ch in text:
            ActionChains(self.driver).send_keys(ch).perform()
            time.sleep(KEY_GAP_S)

    def running(self):
        return True

    def stderr(self):
        return "\n".join(self.errors())


# A phone as the tests and measurements emulate it: CSS pixels across and down held upright,
# and device pixels per CSS pixel.
PHONE = (412, 915, 2.6)


class FittedPage(h.ScaledLooks, Page):
    """The page at the scale it chooses itself, to fill its window in device pixels: its canvas
    is the picture area at that scale, looked at through a FittedGeometry."""

    address = ""

    def __init__(self, browser, probed=False):
        super().__init__(browser, probed)
        self.geo = h.FittedGeometry(1.0)

    def scale(self):
        return self.driver.execute_script("return Module.voltarisScale || 1;")

    def canvas_size(self):
        self.geo = h.FittedGeometry(self.scale())
        return self.geo.edge(h.DESIGN_W), self.geo.edge(h.DESIGN_H)

    def _pointer(self, x, y):
        # Offsets count from the element's centre, in CSS pixels.
        r = self.canvas_rect()
        css = r["width"] / h.DESIGN_W
        return (ActionBuilder(self.driver), int((x + 0.5 - h.DESIGN_W / 2) * css),
                int((y + 0.5 - h.DESIGN_H / 2) * css))


class Phone(FittedPage):
    """The page on an emulated phone, held upright or on its side, worked by fingers (DevTools'
    touch events at the canvas's place on the page); drawn at the scale that fills the phone."""

    def __init__(self, browser, sideways=True, probed=False):
        super().__init__(browser, probed)
        self.hold(sideways)

    def hold(self, sideways):
        w, hgt, ratio = PHONE
        if sideways:
            w, hgt = hgt, w
        self.browser.cdp("Emulation.setDeviceMetricsOverride", {
            "width": w, "height": hgt, "deviceScaleFactor": ratio, "mobile": True,
            "screenOrientation": {"type": "landscapePrimary" if sideways else "portraitPrimary",
                                  "angle": 90 if sideways else 0}})
        self.browser.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                "maxTouchPoints": 5})

    def _at(self, x, y):
        r = self.canvas_rect()
        return {"x": r["left"] + (x + 0.5) * r["width"] / h.DESIGN_W,
                "y": r["top"] + (y + 0.5) * r["height"] / h.DESIGN_H}

    def _touch(self, kind, points):
        self.browser.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def finger_down(self, x, y, finger=0):
        self._touch("touchStart", [dict(self._at(x, y), id=finger)])

    def finger_up(self):
        self._touch("touchEnd", [])

    def tap(self, x, y):
        self.finger_down(x, y)
        self.finger_up()

    # Two taps within one script, as the double click above. An event is stamped when it is
    # made, as a finger's are when they happen: all four are made before the first is sent, since
    # the page's first touch (its sound and its layout for fingers) holds the next one back.
    _DOUBLE_TAP = """
      var c = document.getElementById("canvas"), r = c.getBoundingClientRect();
      var x = r.left + (arguments[0] + 0.5) * r.width / arguments[2];
      var y = r.top + (arguments[1] + 0.5) * r.height / arguments[3];
      var events = [];
      for (var n = 0; n < 2; n++) {
        var t = new Touch({identifier: 7, target: c, clientX: x, clientY: y});
        events.push(new TouchEvent("touchstart", {bubbles: true, cancelable: true,
          touches: [t], targetTouches: [t], changedTouches: [t]}));
        events.push(new TouchEvent("touchend", {bubbles: true, cancelable: true,
          touches: [], targetTouches: [], changedTouches: [t]}));
      }
      events.forEach(function (e) { c.dispatchEvent(e); });"""

    def double_tap(self, x, y):
        """Two taps on one spot of the picture, well within the double-tap time."""
        self.driver.execute_script(self._DOUBLE_TAP, x, y, h.DESIGN_W, h.DESIGN_H)

    def click(self, x, y, button=1):
        self.tap(x, y)

    def move(self, x, y):
        raise NotImplementedError("a finger does not hover: tap instead")

    def answer_field(self):
        """Where the page's text field lies over the canvas, in canvas pixels (x, y, w, h), or
        None while it is hidden."""
        r = self.canvas_rect()
        got = self.driver.execute_script(
            "var a = document.getElementById('answer'); if (a.hidden) return null;"
            "var f = a.getBoundingClientRect(); return [f.left, f.top, f.width, f.height];")
        if got is None:
            return None
        s = h.DESIGN_W / r["width"]
        return (round((got[0] - r["left"]) * s), round((got[1] - r["top"]) * s),
                round(got[2] * s), round(got[3] * s))

    def type_on_keyboard(self, text):
        """Text from the phone's keyboard into whatever has the focus."""
        self.browser.cdp("Input.insertText", {"text": text})

    def keyboard_key(self, key, code):
        """A key of the phone's keyboard (Backspace, Enter) into whatever has the focus."""
        for kind in ("rawKeyDown", "keyUp"):
            self.browser.cdp("Input.dispatchKeyEvent", {
                "type": kind, "key": key, "code": key, "windowsVirtualKeyCode": code})


def probed(test):
    """Marks a test method that follows a running game: it is given the probed page."""
    test.probed = True
    return test


def wants_probe(case):
    """Whether a test case's page is to be the probed one: its class's or its method's word."""
    return case.probed or getattr(getattr(case, case._testMethodName), "probed", False)


class PageTestCase(unittest.TestCase):
    """One browser for the whole class, the page loaded afresh for every test (the probed page
    where the class follows running games)."""

    language = None  # the browser's language, where a class needs one
    probed = False

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(language=cls.language)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        left = cls.browser.leftovers()
        if left:
            raise AssertionError("processes left behind: %s" % left)

    def assert_fixture(self, shot, box, path):
        """The box of the shot equals the fixture picture (written anew with
        VOLTARIS_UPDATE_FIXTURES=1)."""
        x, y, w, hgt = box
        if os.environ.get("VOLTARIS_UPDATE_FIXTURES"):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            save_png(path, shot, box)
        want = h.Picture(path).rgb_rows()
        self.assertEqual(self.page.mismatch(shot, x, y, want), 0, f"differs from {path}")

    def setUp(self):
        self.page = Page(self.browser, probed=wants_probe(self))
        self.page.open()
