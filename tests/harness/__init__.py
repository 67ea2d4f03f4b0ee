# @file The harness of the end-to-end tests: one package for the desktop, wine and browser tests.
"""Shared by tests/e2e (the real window under Xvfb), tests/windows (the installed game under
wine) and tests/web (the browser build in headless chromium and Firefox), and by the measuring
scripts.

    process   what every test program shares: children that die with it, the skip-with-77 main
    xwindow   a private X server, screenshots and design pictures, the game worked by xdotool
    ui        where things are on the game's two screens, how they look, a player's moves
    wine      the Windows game as a wine process on such a display
    browser   the browser build in headless chromium, its canvas read like a screenshot
    firefox   the same in headless Firefox, over WebDriver BiDi (a small client of its own)

Imported as a package from tests/ (ctest and the scripts set PYTHONPATH to it):
    from harness import ui, xwindow as h
"""
