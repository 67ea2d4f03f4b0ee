// @file Whether the desktop has a touch screen: SDL's devices, and Windows' own count.
#include "platform/sdl/touch_screen.h"

#include <SDL.h>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace platform::sdl {

bool touchScreenPresent() {
  if (SDL_GetNumTouchDevices() > 0) return true;
#if defined(_WIN32)
  return GetSystemMetrics(SM_MAXIMUMTOUCHES) > 0;
#else
  return false;
#endif
}

}  // namespace platform::sdl
