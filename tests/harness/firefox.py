# @file The browser build in headless Firefox, driven over WebDriver BiDi, its canvas worked.
"""The second browser engine of the browser tests: Debian's firefox-esr, headless, on a profile
of its own, driven over WebDriver BiDi on its remote-debugging port by the small client below
(Debian's python3-websocket; no driver program). The folder is served as for chromium
(harness.browser); the page is read and worked as harness.browser.Page does, so the checks of
harness.ui apply unchanged.
"""

import base64
import contextlib
import itertools
import json
import os
import re
import subprocess
import time
import unittest
import zlib

from harness import browser as b
from harness import probe as probing
from harness import process
from harness import xwindow as h

try:
    import websocket
except ImportError:  # reported as a skip by the test's main
    websocket = None

FIREFOX = "/usr/bin/firefox-esr"
# A fresh profile asks nothing and reaches for no network of its own.
PREFS = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "media.autoplay.default": 0,  # the beep, as chromium's tests allow it
}
LISTENING = re.compile(rb"WebDriver BiDi listening on (ws://\S+)")
COMMAND_TIMEOUT_S = 30
# A fresh profile takes Firefox some 15 s to set up on a busy machine.
START_TIMEOUT_S = 60

# WebDriver's codes for the keys the tests press.
KEYS = {"Return": "\ue006", "Escape": "\ue00c", "BackSpace": "\ue003",
        "Left": "\ue012", "Up": "\ue013", "Right": "\ue014", "Down": "\ue015"}

# Every securitypolicyviolation of the page, recorded before the page's own scripts run.
WATCH_POLICY = """() => {
  window.policyViolations = [];
  document.addEventListener("securitypolicyviolation", (e) => {
    window.policyViolations.push(e.violatedDirective + " " + e.blockedURI);
  });
}"""

# The canvas as deflated, base64 RGBA (harness.browser's grab, as a promise).
GRAB = """(async () => {
  var c = document.getElementById("canvas");
  var w = c.width, h = c.height;
  var d = c.getContext("2d").getImageData(0, 0, w, h).data;
  var packed = new Blob([d]).stream().pipeThrough(new CompressionStream("deflate"));
  var bytes = new Uint8Array(await new Response(packed).arrayBuffer()), s = "";
  for (var i = 0; i < bytes.length; i += 0x8000)
    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return [w, h, btoa(s)];
})()"""


def missing():
    if websocket is None:
        return ["python3-websocket (run under /usr/bin/python3)"]
    return [] if os.access(FIREFOX, os.X_OK) else [FIREFOX]


class BidiError(RuntimeError):
    pass


def _value(remote):
    """A BiDi RemoteValue as Python: primitives, arrays and plain objects."""
    kind, value = remote["type"], remote.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind == "number" and isinstance(value, str):  # NaN, -0, Infinity
        return float(value.replace("-0", "0"))
    if kind == "array":
        return [_value(v) for v in value]
    if kind == "object":
        return {k if isinstance(k, str) else _value(k): _value(v) for k, v in value}
    return value


class Bidi:
    """One WebDriver BiDi session over a websocket: commands answered in turn, events kept."""

    def __init__(self, url):
        # No Origin header: Firefox refuses connections from web pages by it.
        self._ws = websocket.create_connection(url + "/session", timeout=COMMAND_TIMEOUT_S,
                                               suppress_origin=True)
        self._ids = itertools.count(1)
        self.events = []
        self.command("session.new", {"capabilities": {}})

    def command(self, method, params=None):
        sent = next(self._ids)
        self._ws.send(json.dumps({"id": sent, "method": method, "params": params or {}}))
        while True:
            message = json.loads(self._ws.recv())
            if message.get("id") != sent:
                if message.get("type") == "event":
                    self.events.append(message)
                continue
            if message.get("type") == "error":
                raise BidiError(f"{method}: {message.get('error')}: {message.get('message')}")
            return message["result"]

    def close(self):
        with contextlib.suppress(Exception):
            self.command("session.end")
        with contextlib.suppress(Exception):
            self._ws.close()


class Firefox(b.LocalBrowser):
    """A local server for the folder, and one headless Firefox with a BiDi session on its tab."""

    engine = "firefox"
    bidi = None

    def __init__(self, folder=None, language=None):
        self.language = language  # the languages the page is told the user reads; Firefox's own
        super().__init__(folder)

    def _start(self):
        prefs = dict(PREFS, **({"intl.accept_languages": self.language} if self.language else {}))
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self._log = open(os.path.join(self.profile, "firefox.log"), "w+b")
        # Port 0: Firefox takes a free one and says which on its output.
        self.proc = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port", "0", "about:blank"],
            stdout=self._log, stderr=subprocess.STDOUT, start_new_session=True,
            preexec_fn=process.die_with_parent)
        url = h.wait_until(self._listening, "Firefox listens for WebDriver BiDi", START_TIMEOUT_S)
        self.bidi = Bidi(url)
        tree = self.bidi.command("browsingContext.getTree", {"maxDepth": 0})
        self.context = tree["contexts"][0]["context"]
        self.set_viewport(*b.WINDOW)
        self.bidi.command("script.addPreloadScript", {"functionDeclaration": WATCH_POLICY})
        self.bidi.command("script.addPreloadScript",
                          {"functionDeclaration": "() => " + probing.PAGE_LINES.rstrip(";")})
        self.bidi.command("session.subscribe", {"events": ["log.entryAdded"]})

    def _listening(self):
        if self.proc.poll() is not None:
            raise RuntimeError("Firefox ended at start")
        self._log.seek(0)
        found = LISTENING.search(self._log.read())
        return found and found.group(1).decode()

    def set_viewport(self, width, height):
        self.bidi.command("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": width, "height": height}})

    def navigate(self, url=None):
        self.bidi.command("browsingContext.navigate",
                          {"context": self.context, "url": url or self.url, "wait": "complete"})

    def reload(self):
        self.bidi.command("browsingContext.reload", {"context": self.context, "wait": "complete"})

    def evaluate(self, expression):
        """The value of a script expression in the page (promises awaited)."""
        got = self.bidi.command("script.evaluate", {
            "expression": expression, "target": {"context": self.context},
            "awaitPromise": True, "resultOwnership": "none"})
        if got["type"] == "exception":
            raise BidiError(f"{expression[:60]!r}: {got['exceptionDetails']['text']}")
        return _value(got["result"])

    def actions(self, *sources):
        self.bidi.command("input.performActions", {"context": self.context,
                                                   "actions": list(sources)})

    def log(self):
        """The page's log entries so far: (level, text), the console's and uncaught errors."""
        self.bidi.command("session.status")  # takes in the events sent meanwhile
        return [(e["params"]["level"], e["params"].get("text") or "")
                for e in self.bidi.events if e["method"] == "log.entryAdded"]

    def close(self):
        if self.bidi is not None:
            self.bidi.close()
            self.bidi = None
        self._finish()


class FirefoxPage(h.Game):
    """The game in Firefox's page, worked by keys and pointer as a person would (the same checks
    as harness.browser.Page; with probed, the probed page and its probe)."""

    def __init__(self, firefox, probed=False):
        self.firefox = firefox
        self.geo = h.Geometry(h.DESIGN_W, h.DESIGN_H)
        self.display = self
        self.last_shot = None
        self._seen = 0
        self.probed = probed
        self.probe = None

    def open(self):
        self._seen = len(self.firefox.log())
        # At scale 1, as Page.
        self.firefox.navigate(self.firefox.page_url(self.probed) + b.Page.address)
        if self.probed:
            self.probe = probing.PageProbe(self.firefox.evaluate)

    def canvas_rect(self):
        return self.firefox.evaluate(
            "(() => { var r = document.getElementById('canvas').getBoundingClientRect();"
            " return {left: r.left, top: r.top, width: r.width, height: r.height}; })()")

    def focused(self):
        return self.firefox.evaluate("document.activeElement.id")

    def ended(self):
        return self.firefox.evaluate(
            "!document.getElementById('status').hidden && "
            "!document.getElementById('restart').hidden")

    def shot(self):
        width, height, data = self.firefox.evaluate(GRAB)
        rgba = zlib.decompress(base64.b64decode(data))
        if (width, height) != (h.DESIGN_W, h.DESIGN_H):
            width, height, rgba = h.DESIGN_W, h.DESIGN_H, bytes(h.DESIGN_W * h.DESIGN_H * 4)
        self.last_shot = b.CanvasShot(width, height, rgba)
        return self.last_shot

    def errors(self):
        """Errors the page logged since it was opened, and any breach of its security policy."""
        logged = [text for level, text in self.firefox.log()[self._seen :] if level == "error"]
        breaches = self.firefox.evaluate("window.policyViolations || []")
        return logged + ["security policy: " + v for v in breaches]

    def _pointer(self, *steps):
        self.firefox.actions({"type": "pointer", "id": "mouse",
                              "parameters": {"pointerType": "mouse"}, "actions": list(steps)})

    def _at(self, x, y):
        r = self.canvas_rect()
        return {"type": "pointerMove", "origin": "viewport",
                "x": int(r["left"] + (x + 0.5) * r["width"] / h.DESIGN_W),
                "y": int(r["top"] + (y + 0.5) * r["height"] / h.DESIGN_H)}

    def move(self, x, y):
        self._pointer(self._at(x, y))

    def click(self, x, y, button=1):
        which = {1: 0, 2: 1, 3: 2}[button]
        self._pointer(self._at(x, y), {"type": "pointerDown", "button": which},
                      {"type": "pointerUp", "button": which})

    def _keys(self, *steps):
        self.firefox.actions({"type": "key", "id": "keyboard", "actions": list(steps)})

    def key(self, *names):
        for name in names:
            code = KEYS[name]
            self._keys({"type": "keyDown", "value": code}, {"type": "keyUp", "value": code})
            time.sleep(b.KEY_GAP_S)

    def key_down(self, name):
        self._keys({"type": "keyDown", "value": KEYS[name]})

    def key_up(self, name):
        self._keys({"type": "keyUp", "value": KEYS[name]})

    def type(self, text):
        for ch in text:
            self._keys({"type": "keyDown", "value": ch}, {"type": "keyUp", "value": ch})
            time.sleep(b.KEY_GAP_S)

    def running(self):
        return True

    def stderr(self):
        return "\n".join(self.errors())


class FirefoxTestCase(unittest.TestCase):
    """One Firefox for the whole class, the page loaded afresh for every test; no errors and no
    breach of the page's security policy by the end of each (the probed page where the class
    follows running games)."""

    language = None  # the browser's language, where a class needs one
    probed = False

    @classmethod
    def setUpClass(cls):
        cls.firefox = Firefox(language=cls.language)

    @classmethod
    def tearDownClass(cls):
        cls.firefox.close()
        left = cls.firefox.leftovers()
        if left:
            raise AssertionError("processes left behind: %s" % left)

    def setUp(self):
        self.page = FirefoxPage(self.firefox, probed=b.wants_probe(self))
        self.page.open()

    def tearDown(self):
        self.assertEqual(self.page.errors(), [], "the page logged errors")
