// @file Whether the game's window has a button in the taskbar, changed while it is open (SDL
// sets it only when a window is made).
#pragma once

#include <SDL.h>

namespace platform::taskbar {

// Shows or hides the window's taskbar (and pager) entry: on X11 by asking the window manager,
// on Windows by the window's extended style. Does nothing elsewhere.
void show(SDL_Window* window, bool shown);

}  // namespace platform::taskbar
