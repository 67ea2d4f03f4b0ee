// @file What the SDL backend's tests share: the game's picture size, the pixel a window shows, a
// scoped environment.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/canvas.h"
#include "platform/units.h"
#include "screens/designs.h"

namespace platform::sdl {

// The game's picture, as the program asks its window for (the screens' area in pixels).
inline constexpr int kPictureWidth = static_cast<int>(screens::kAreaWidth / kTwipsPerPixel);
inline constexpr int kPictureHeight = static_cast<int>(screens::kAreaHeight / kTwipsPerPixel);

// The pixel at (x, y) of the window's surface, as it shows now.
inline Pixel shownPixel(SDL_Window* window, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  Uint8 r, g, b;
  SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b);
  return makePixel(r, g, b);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace platform::sdl
