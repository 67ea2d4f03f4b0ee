// @file F11 and Alt+Enter as the window's own keys (see mode_keys.h).
#include "platform/sdl/mode_keys.h"

#include <algorithm>

namespace platform::sdl {

namespace {

bool switches(const SDL_Keysym& k) {
  if (k.sym == SDLK_F11) return true;
  const bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
  return enter && (k.mod & KMOD_ALT) != 0;
}

}  // namespace

ModeKeys::Action ModeKeys::filter(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return Action::Pass;
  const SDL_Keycode sym = e.key.keysym.sym;
  const auto held = std::find(swallowed_.begin(), swallowed_.end(), sym);
  // A fresh press switches, even if the last release went to another window and was never seen.
  if (e.type == SDL_KEYDOWN && !e.key.repeat && switches(e.key.keysym)) {
    if (held == swallowed_.end()) swallowed_.push_back(sym);
    return Action::Switch;
  }
  if (held == swallowed_.end()) return Action::Pass;
  // Its repeats and its release, with or without Alt still down, belong to the switch.
  if (e.type == SDL_KEYUP) swallowed_.erase(held);
  return Action::Swallow;
}

}  // namespace platform::sdl
