// @file What a window-mode switch stirs up by itself, kept from the run time. On Windows each
// switch hides and shows the window again: SDL reports it hidden, its keyboard gone (releasing
// every held key first) and then back, under wine only once the X server has given the focus
// back. The player never left: no pause, no key let go.
#pragma once

#include <SDL.h>

#include <vector>

namespace platform::sdl {

// How long after a switch the window may take to have the keyboard again before its loss counts.
inline constexpr Uint32 kSwitchSettleMs = 1000;

class SwitchAftermath {
 public:
  // Whether the keyboard holds a key down now, as the system says.
  using Holds = bool (*)(const SDL_Keysym& key);
  SwitchAftermath();
  explicit SwitchAftermath(Holds holds) : holds_(holds) {}

  // Right after a switch: takes from the queue what the switch caused there. Its hiding, showing
  // and focus changes, and the releases SDL made up as the keyboard went, never reach the run
  // time; those keys count as held through the switch. For kSwitchSettleMs on, the same goes for
  // what comes later; only a window still hidden or without the keyboard then has lost it.
  void sort();

  // Whether a later event reaches the run time. A key held through the switch and pressed anew
  // by SDL (as it finds the key still down) becomes a repeat; its press or release ends the hold.
  bool pass(SDL_Event& e);
  // What the aftermath owes the run time now, if anything: the focus lost after all, once the
  // switch has settled; or the release of a key held through the switch that the system has let
  // go of since (SDL, having made one up, reports none).
  bool next(SDL_Event& out);
  // Whether next() is to be asked again soon (no event may come meanwhile).
  bool watching() const { return settling_ || !heldThrough_.empty(); }

 private:
  void holdThrough(const SDL_Event& release);
  // madeUp: e is a release SDL made up as the keyboard went.
  bool keepsFromRunTime(const SDL_Event& e, bool madeUp);

  Holds holds_;
  // The made-up releases of keys held through a switch, each kept until the key's real end.
  std::vector<SDL_Event> heldThrough_;
  bool settling_ = false;
  Uint32 settledAt_ = 0;
  bool hidden_ = false, unfocused_ = false;  // as the switch's own events left the window
};

}  // namespace platform::sdl
