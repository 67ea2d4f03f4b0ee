// @file The events a window-mode switch causes by itself (see switch_aftermath.h).
#include "platform/sdl/switch_aftermath.h"

#include <algorithm>

#include "platform/sdl/mode_keys.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/sdl_shared/events.h"
#endif

namespace platform::sdl {

namespace {

// Every event in SDL's queue now, in order.
std::vector<SDL_Event> takeQueued() {
  std::vector<SDL_Event> all;
  SDL_Event chunk[64];
  for (;;) {
    const int n = SDL_PeepEvents(chunk, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (n <= 0) return all;
    all.insert(all.end(), chunk, chunk + n);
  }
}

void putBack(std::vector<SDL_Event>& events) {
  if (events.empty()) return;
  SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_ADDEVENT, 0, 0);
}

bool isWindow(const SDL_Event& e, Uint8 what) {
  return e.type == SDL_WINDOWEVENT && e.window.event == what;
}

bool sameKey(const SDL_Event& a, const SDL_Event& b) {
  return a.key.keysym.scancode == b.key.keysym.scancode && a.key.keysym.sym == b.key.keysym.sym;
}

// Whether the keyboard holds the key down now. Windows's own word: SDL there forgets a key it
// released as the focus went, and drops its real release later. Elsewhere SDL asks the system
// again as the focus comes back.
bool systemHolds(const SDL_Keysym& k) {
#if defined(_WIN32)
  // The run time's key codes are the system's virtual keys.
  const int virtualKey = keyFromSdl(k.sym, k.mod);
  return virtualKey != 0 && (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
#else
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  return k.scancode < count && state[k.scancode] != 0;
#endif
}

// What the switch's events did to the window, and the releases SDL made up as its focus went.
struct Sorted {
  std::vector<SDL_Event> player;  // everything else, in order
  std::vector<SDL_Event> madeUp;  // the releases just before a focus loss
  bool away = false;              // hidden or without the keyboard at the end
};

Sorted sortQueued(const std::vector<SDL_Event>& queued) {
  Sorted s;
  bool hidden = false, unfocused = false;
  std::vector<SDL_Event> releases;  // key releases not yet followed by anything else
  const auto flush = [&] {
    s.player.insert(s.player.end(), releases.begin(), releases.end());
    releases.clear();
  };
  for (const SDL_Event& e : queued) {
    if (e.type == SDL_KEYUP) {
      releases.push_back(e);
    } else if (isWindow(e, SDL_WINDOWEVENT_FOCUS_LOST)) {
      // SDL lets go of every key it holds, then says the focus went.
      s.madeUp.insert(s.madeUp.end(), releases.begin(), releases.end());
      releases.clear();
      unfocused = true;
    } else if (isWindow(e, SDL_WINDOWEVENT_FOCUS_GAINED)) {
      unfocused = false;
    } else if (isWindow(e, SDL_WINDOWEVENT_HIDDEN) || isWindow(e, SDL_WINDOWEVENT_SHOWN)) {
      hidden = e.window.event == SDL_WINDOWEVENT_HIDDEN;
    } else {
      flush();
      s.player.push_back(e);
    }
  }
  flush();
  s.away = hidden || unfocused;
  return s;
}

}  // namespace

void SwitchAftermath::sort(ModeKeys& modeKeys) {
  SDL_PumpEvents();  // what the switch did and SDL has not queued yet
  std::vector<SDL_Event> queued = takeQueued();
  Sorted s = sortQueued(queued);
  if (s.away) {
    putBack(queued);  // really gone: the run time hears it all, the pause included
    return;
  }
  for (const SDL_Event& e : s.madeUp) {
    if (modeKeys.filter(e) == ModeKeys::Action::Swallow) continue;  // the switching key's end
    const bool known = std::any_of(heldThrough_.begin(), heldThrough_.end(),
                                   [&](const SDL_Event& h) { return sameKey(h, e); });
    if (!known) heldThrough_.push_back(e);
  }
  putBack(s.player);
}

SwitchAftermath::SwitchAftermath() : holds_(systemHolds) {}

void SwitchAftermath::follow(SDL_Event& e) {
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
  const auto held = std::find_if(heldThrough_.begin(), heldThrough_.end(),
                                 [&](const SDL_Event& h) { return sameKey(h, e); });
  if (held == heldThrough_.end()) return;
  // SDL holds the key again and will report its release itself.
  heldThrough_.erase(held);
  if (e.type == SDL_KEYDOWN) e.key.repeat = 1;
}

bool SwitchAftermath::nextLetGo(SDL_Event& out) {
  const auto gone = std::find_if(heldThrough_.begin(), heldThrough_.end(),
                                 [this](const SDL_Event& h) { return !holds_(h.key.keysym); });
  if (gone == heldThrough_.end()) return false;
  out = *gone;
  out.key.timestamp = SDL_GetTicks();
  heldThrough_.erase(gone);
  return true;
}

}  // namespace platform::sdl
