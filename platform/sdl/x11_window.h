// @file The X server's own background for the game's window.
#pragma once

#include <SDL.h>

namespace platform::x11 {

// Gives the window a black background that the X server paints itself wherever the window is
// mapped or uncovered, so the program need not send the black margins round a small screen.
// False where the window is no X11 window (or the build has no X11).
bool paintBlackBackground(SDL_Window* window);

}  // namespace platform::x11
