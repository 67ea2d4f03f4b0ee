// @file The keys that switch the desktop window between full screen and a window (F11 and
// Alt+Enter), taken out of the input before the screens see it.
#pragma once

#include <SDL.h>

#include <vector>

namespace platform::sdl {

class ModeKeys {
 public:
  enum class Action {
    Pass,     // an event for the run time
    Swallow,  // a repeat or the release of a key that switched: nobody sees it
    Switch,   // switch now (the press itself is swallowed too)
  };
  // What to do with one SDL event, in the order they come.
  Action filter(const SDL_Event& e);

 private:
  // Keys whose press switched and that are not yet released.
  std::vector<SDL_Keycode> swallowed_;
};

}  // namespace platform::sdl
