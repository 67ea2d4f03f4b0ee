// @file The font engine of the SDL ports and the headless backend: SDL2_ttf drawing the built-in
// Liberation Sans, whose metrics are Arial's.
#pragma once

#include "platform/font_engine.h"

namespace platform::sdl {

// The one engine of the process: SDL_ttf is started with its first text and each size opened
// once, both kept until the program ends.
FontEngine& ttfFontEngine();

}  // namespace platform::sdl
