// @file The desktop's double-click rule (see double_click.h).
#include "platform/sdl/double_click.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace platform::sdl {

DoubleClickRule systemDoubleClickRule() {
#if defined(_WIN32)
  return {.timeMs = static_cast<std::int64_t>(GetDoubleClickTime()),
          .width = GetSystemMetrics(SM_CXDOUBLECLK),
          .height = GetSystemMetrics(SM_CYDOUBLECLK)};
#else
  // X11 keeps no such setting for SDL to read: Windows' defaults, whose half second SDL's own
  // count keeps too.
  return {};
#endif
}

}  // namespace platform::sdl
