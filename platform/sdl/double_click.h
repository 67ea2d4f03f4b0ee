// @file The desktop's double-click rule: on Windows the system's own settings.
#pragma once

#include "platform/backend.h"

namespace platform::sdl {

// Read anew for each press: the player may change the settings while the game runs.
DoubleClickRule systemDoubleClickRule();

}  // namespace platform::sdl
