#!/usr/bin/env python3
# @file Screenshots of the real window under Xvfb for the README: menu, a game, the prompt.
"""Usage: VOLTARIS_EXE=build/app/voltaris real_window_shots.py OUTDIR

Writes OUTDIR/real-window-menu.png, real-window-game.png and real-window-prompt.png, each the
whole 1024 x 768 X screen as the player sees it.
"""

import os
import sys

from harness import ui
from harness import xwindow as h


def main(outdir):
    os.makedirs(outdir, exist_ok=True)

    def save(shot, name):
        path = os.path.join(outdir, f"real-window-{name}.png")
        shot.save_png(path)
        print(path)

    with h.Display(1024, 768) as display, h.running_game(display) as g:
        display.xdotool("mousemove", 0, 0)
        ui.wait_menu(g)
        g.move(*ui.ENTRY_POINTS[ui.NEW_GAME])
        ui.wait_highlight(g, {ui.NEW_GAME}, "the new-game entry lights")
        save(g.shot(), "menu")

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
