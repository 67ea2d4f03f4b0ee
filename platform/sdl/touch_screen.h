// @file Whether the desktop has a touch screen.
#pragma once

namespace platform::sdl {

// True while a touch screen is attached: one SDL knows (X11's and Wayland's are known from the
// start) or, on Windows, one the system reports (SDL learns of those only at their first touch).
// Asked after SDL's video has started.
bool touchScreenPresent();

}  // namespace platform::sdl
