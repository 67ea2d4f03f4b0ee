#!/usr/bin/env python3
# @file Screenshots of the real window under Xvfb for the README: menu, a game, the prompt.
"""Usage: VOLTARIS_EXE=build/app/voltaris real_window_shots.py OUTDIR

Writes OUTDIR/real-window-menu.png, real-window-game.png and real-window-prompt.png, each the
whole 1024 x 768 X screen as the player sees it at scale 1, and the same three at the scale the
game chooses on a 1920 x 1080 and a 1366 x 768 screen (real-window-1920x1080-menu.png, ...).
"""

import os
import sys

from harness import ui
from harness import xwindow as h


def main(outdir):
    os.makedirs(outdir, exist_ok=True)
    scale_one(outdir)
    for width, height in ((1920, 1080), (1366, 768)):
        fitted(outdir, width, height)


def saver(outdir, prefix):
    def save(shot, name):
        path = os.path.join(outdir, f"{prefix}{name}.png")
        shot.save_png(path)
        print(path)
    return save


def lit_menu(g, display):
    """The menu with the new-game entry lit under the pointer."""
    display.xdotool("mousemove", 0, 0)
    ui.wait_menu(g)
    g.move(*ui.ENTRY_POINTS[ui.NEW_GAME])
    ui.wait_highlight(g, {ui.NEW_GAME}, "the new-game entry lights")
    return g.shot()


def fitted(outdir, width, height):
    """The menu with an entry lit, the prompt with an answer, a game a few ticks in."""
    save = saver(outdir, f"real-window-{width}x{height}-")
    with h.Display(width, height) as display:
        g = h.FittedGame(display)
        try:
            save(lit_menu(g, display), "menu")
            ui.open_settings(g)
            closed = ui.open_prompt(g, (1, 40))
            before = ui.region(g, g.shot(), ui.DESCRIPTION)
            g.type("1")
            save(g.wait(lambda s: s if ui.region(g, s, ui.DESCRIPTION) != before else None,
                        "the answer shows"), "prompt")
            g.key("Return")
            g.wait(lambda s: ui.region(g, s, ui.UNDER_DESCRIPTION) == closed, "the prompt closes")
            g.click(*ui.OK_POINT)
            ui.wait_menu(g)
            ui.start_by_keys(g)
            with display.held("Left"):
                for _ in range(3):  # three ticks of the turn
                    before = ui.region(g, g.shot(), (0, 0, h.DESIGN_W, ui.PLAY_AREA_BOTTOM))
                    g.wait(lambda s: ui.region(g, s, (0, 0, h.DESIGN_W, ui.PLAY_AREA_BOTTOM))
                           != before, "the snake moves on")
            save(g.shot(), "game")
        finally:
            g.stop()


def scale_one(outdir):
    save = saver(outdir, "real-window-")
    with h.Display(1024, 768) as display, h.running_game(display) as g:
        save(lit_menu(g, display), "menu")

        # The difficulty prompt with an answer typed, over the settings page.
        ui.open_settings(g)
        closed = ui.open_prompt(g, (1, 40))
        before = g.shot()
        g.type("1")
        save(g.wait(lambda s: s if s.region(0, 0, 1024, 768) != before.region(0, 0, 1024, 768)
                    else None, "the answer shows"), "prompt")
        g.key("Return")
        g.wait(lambda s: ui.region(g, s, ui.UNDER_DESCRIPTION) == closed, "the prompt closes")
        g.click(*ui.OK_POINT)
        ui.wait_menu(g)

        # A game a few ticks in, the snake bending upward.
        ui.start_by_keys(g)
        ui.head_moves(g, 2)
        with display.held("Left"):
            ui.head_moves(g, 2)
        ui.head_moves(g, 3)
        save(g.shot(), "game")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    missing = h.missing_tools()
    if missing:
        sys.exit("not installed: " + ", ".join(missing))
    main(sys.argv[1])
