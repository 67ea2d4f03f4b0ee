// @file The X server's own background for the game's window (see x11_window.h).
#include "platform/sdl/x11_window.h"

#include <SDL_syswm.h>

#if defined(VOLTARIS_WITH_X11)
#include <X11/Xlib.h>
#endif

namespace platform::x11 {

bool paintBlackBackground(SDL_Window* window) {
#if defined(VOLTARIS_WITH_X11) && defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  XSetWindowBackground(display, info.info.x11.window, BlackPixel(display, DefaultScreen(display)));
  XFlush(display);
  return true;
#else
  (void)window;
  return false;
#endif
}

}  // namespace platform::x11
