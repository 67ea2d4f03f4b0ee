// @file What a window-mode switch stirs up by itself, kept from the run time. On Windows each
// switch hides and shows the window again: SDL reports it hidden, its keyboard gone (releasing
// every held key first) and then back. The player never left: no pause, no key let go.
#pragma once

#include <SDL.h>

#include <vector>

namespace platform::sdl {

class ModeKeys;

class SwitchAftermath {
 public:
  // Whether the keyboard holds a key down now, as the system says.
  using Holds = bool (*)(const SDL_Keysym& key);
  SwitchAftermath();
  explicit SwitchAftermath(Holds holds) : holds_(holds) {}

  // Right after a switch: sorts the events the switch queued. Its hiding, showing and focus
  // changes go, and so do the releases SDL made up as the keyboard went; those keys count as
  // held through the switch. Only where the window ended without the keyboard after all does
  // everything stay as it came. The switching key's made-up release goes to modeKeys.
  void sort(ModeKeys& modeKeys);

  // Follows a later event: a key held through the switch and pressed anew by SDL (as it finds the
  // key still down) becomes a repeat; its press or release ends the hold.
  void follow(SDL_Event& e);
  // A key held through the switch that the system has let go of since (its release SDL no longer
  // reports, having made one up), as the release event; false when there is none.
  bool nextLetGo(SDL_Event& out);
  // Whether some key is held through a switch (its release is then looked for while waiting).
  bool holding() const { return !heldThrough_.empty(); }

 private:
  Holds holds_;
  // The made-up releases of keys held through a switch, each kept until the key's real end.
  std::vector<SDL_Event> heldThrough_;
};

}  // namespace platform::sdl
