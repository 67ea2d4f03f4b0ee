#!/usr/bin/python3
# @file The page as a web app in headless chromium, served from the release zip: installable, it
# plays with the server gone, and a new version replaces the old one whole.
#   PYTHONPATH=tests /usr/bin/python3 tests/web/test_app.py build-web/web   (or scripts/web test)
import json
import math
import os
import shutil
import tempfile
import unittest
import zipfile

from harness import browser as b
from harness import ui
from harness import xwindow as h

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FILES = ["icon-192.png", "icon-512.png", "icon-maskable-512.png", "index.html",
         "manifest.webmanifest", "pads.js", "service-worker.js", "voltaris.js", "voltaris.wasm"]
NEXT = "-next"  # what a new version's string adds to the old one
WORKER_WAIT_S = 30  # the worker caches about 4 MB before it takes over


def version(folder):
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        page = f.read()
    return page.split('data-version="', 1)[1].split('"', 1)[0]


def release_zip(folder):
    return os.path.join(REPO, "out", "web", f"voltaris-web-{version(folder)}.zip")


def next_version(folder, into):
    """A copy of the built folder as the next version would be: the same program, the page and
    the service worker saying another version."""
    shutil.copytree(folder, into)
    old = version(folder)
    for name in ("index.html", "service-worker.js"):
        path = os.path.join(into, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, old + NEXT))
    return old + NEXT


class ReleaseTest(unittest.TestCase):
    def test_the_zip_holds_exactly_the_served_files(self):
        folder = b.Browser.folder
        want = FILES + (["LICENSE"] if os.path.exists(os.path.join(REPO, "LICENSE")) else [])
        self.assertEqual(sorted(os.listdir(folder)), sorted(want))
        with zipfile.ZipFile(release_zip(folder)) as z:
            self.assertEqual(sorted(z.namelist()), sorted(want))
            for name in want:
                with self.subTest(name=name), open(os.path.join(folder, name), "rb") as f:
                    self.assertEqual(z.read(name), f.read())

    def test_the_icons_are_the_game_picture_and_the_maskable_one_fits_the_safe_circle(self):
        folder = b.Browser.folder
        with open(os.path.join(folder, "manifest.webmanifest"), encoding="utf-8") as f:
            manifest = json.load(f)
        self.assertEqual((manifest["lang"], manifest["display"], manifest["orientation"]),
                         ("cs", "fullscreen", "landscape"))
        self.assertEqual(manifest["display_override"], ["fullscreen", "standalone"])
        sizes = {}
        for icon in manifest["icons"]:
            path = os.path.join(folder, icon["src"])
            width, height, _, rows = h._icon_picture.decode_png(path)
            self.assertEqual(icon["sizes"], f"{width}x{height}")
            sizes[icon["purpose"], width] = rows
        self.assertEqual(sorted(sizes), [("any", 192), ("any", 512), ("maskable", 512)])
        # Opaque everywhere, and nothing but the page's black outside the middle 80 % circle.
        rows = sizes["maskable", 512]
        outside = [(x, y) for y in range(512) for x in range(512)
                   if math.hypot(x + 0.5 - 256, y + 0.5 - 256) > 0.4 * 512
                   and bytes(rows[y][x * 4 : x * 4 + 4]) != b"\0\0\0\xff"]
        self.assertEqual(outside, [])
        self.assertTrue(all(rows[y][x * 4 + 3] == 255 for y in range(512) for x in range(512)))


class AppTest(unittest.TestCase):
    """Each test a fresh chromium profile, the page served from the release zip unpacked."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="voltaris-app-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.folder = os.path.join(self.work, "served")
        with zipfile.ZipFile(release_zip(b.Browser.folder)) as z:
            z.extractall(self.folder)
        self.browser = b.Browser(self.folder)
        self.addCleanup(self._close)
        self.page = b.Page(self.browser)
        self.page.open()

    def _close(self):
        self.browser.close()
        self.assertEqual(self.browser.leftovers(), [], "processes left behind")

    def tearDown(self):
        self.assertEqual(self.page.errors(), [], "the page logged errors")

    def js(self, script, *args):
        return self.page.driver.execute_script(script, *args)

    def caches(self):
        return self.page.driver.execute_async_script(
            "var done = arguments[0]; caches.keys().then(done, function () { done(null); });")

    def wait_offline_ready(self, version):
        """The worker of version controls the page and holds its files."""
        h.wait_until(lambda: self.js("return !!navigator.serviceWorker.controller;") and
                     self.caches() == [f"voltaris-{version}"],
                     f"version {version} is kept for offline play", WORKER_WAIT_S)

    def reload(self):
        self.page.driver.refresh()
        self.page.canvas = self.page.driver.find_element("id", "canvas")

    def test_the_page_is_installable(self):
        ui.wait_menu(self.page, "the menu is drawn")
        self.wait_offline_ready(version(self.folder))
        errors = self.browser.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])
        manifest = self.browser.cdp("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])

    def test_the_policy_refuses_scripts_not_pinned(self):
        # The tests see no breach only because nothing breaches: a policy the browser ignored
        # would refuse nothing here. (The test's own scripts run as the browser's tools, which
        # no policy binds: what they add to the page is bound.)
        ui.wait_menu(self.page, "the menu is drawn")
        ran = self.js("window.ran = []; var s = document.createElement('script');"
                      "s.textContent = 'ran.push(\"element\");'; document.body.appendChild(s);"
                      "var b = document.createElement('button');"
                      "b.setAttribute('onclick', 'ran.push(\"attribute\")'); b.click();"
                      "return ran;")
        self.assertEqual(ran, [])
        breaches = h.wait_until(lambda: [e for e in self.page.errors() if "policy" in e],
                                "the breaches are reported")
        self.assertTrue(any("script-src" in e for e in breaches), breaches)
        self.js("policyViolations.length = 0;")
        self.page.errors()  # what chromium logged of them is read, and so gone

    def test_after_a_first_visit_a_game_plays_with_the_server_stopped(self):
        ui.wait_menu(self.page, "the menu is drawn")
        self.wait_offline_ready(version(self.folder))
        self.browser.stop_serving()
        self.browser.cdp("Network.clearBrowserCache")  # only the worker's cache is left
        self.reload()
        ui.wait_menu(self.page, "the menu is drawn without the server")
        ui.start_by_keys(self.page)
        self.page.wait(lambda s: ui.summary_shown(self.page, s), "the game ends", timeout=40)

    def test_a_new_version_served_runs_whole_on_the_next_load_and_the_old_cache_goes(self):
        old = version(self.folder)
        ui.wait_menu(self.page, "the menu is drawn")
        self.wait_offline_ready(old)
        port = self.browser.stop_serving()
        new = next_version(self.folder, os.path.join(self.work, "next"))
        self.browser.serve(os.path.join(self.work, "next"), port)
        self.reload()
        self.assertEqual(self.js("return document.documentElement.dataset.version;"), new)
        ui.wait_menu(self.page, "the new version draws the menu")
        # Its script and WebAssembly were the new version's, whoever handed them over.
        loaded = self.js("return performance.getEntriesByType('resource').map(function (e) {"
                         "  return e.name.split('/').pop(); });")
        self.assertIn(f"voltaris.js?v={new}", loaded)
        self.assertIn(f"voltaris.wasm?v={new}", loaded)
        self.assertFalse([name for name in loaded if name.endswith(f"?v={old}")], loaded)
        self.wait_offline_ready(new)
        # And the new version is what plays without the server.
        self.browser.stop_serving()
        self.reload()
        self.assertEqual(self.js("return document.documentElement.dataset.version;"), new)
        ui.wait_menu(self.page, "the new version draws the menu without the server")


if __name__ == "__main__":
    b.main()
