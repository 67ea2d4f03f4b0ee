// @file The events a window-mode switch causes by itself (see switch_aftermath.h).
#include "platform/sdl/switch_aftermath.h"

#include <algorithm>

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

// SDL lets go of every key it holds and then says the focus went, in one go: a release followed
// by more releases and the loss is one of those (after: what follows it in the queue).
bool madeUpRelease(const SDL_Event& e, const SDL_Event* after, const SDL_Event* end) {
  if (e.type != SDL_KEYUP) return false;
  for (; after != end; ++after) {
    if (after->type != SDL_KEYUP) {
      return after->type == SDL_WINDOWEVENT && after->window.event == SDL_WINDOWEVENT_FOCUS_LOST;
    }
  }
  return false;
}

void putBack(std::vector<SDL_Event> events) {
  if (events.empty()) return;
  SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_ADDEVENT, 0, 0);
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

}  // namespace

SwitchAftermath::SwitchAftermath() : holds_(systemHolds) {}

void SwitchAftermath::sort() {
  SDL_PumpEvents();  // what the switch did and SDL has not queued yet
  settling_ = true;
  settledAt_ = SDL_GetTicks() + kSwitchSettleMs;
  const std::vector<SDL_Event> queued = takeQueued();
  std::vector<SDL_Event> player;
  for (std::size_t i = 0; i < queued.size(); ++i) {
    const bool madeUp =
        madeUpRelease(queued[i], queued.data() + i + 1, queued.data() + queued.size());
    if (!keepsFromRunTime(queued[i], madeUp)) player.push_back(queued[i]);
  }
  putBack(player);
}

void SwitchAftermath::holdThrough(const SDL_Event& release) {
  const bool known = std::any_of(heldThrough_.begin(), heldThrough_.end(),
                                 [&](const SDL_Event& h) { return sameKey(h, release); });
  if (!known) heldThrough_.push_back(release);
}

// While the switch settles: what its hiding and showing do to the window, kept from the run time.
bool SwitchAftermath::keepsFromRunTime(const SDL_Event& e, bool madeUp) {
  if (!settling_) return false;
  if (madeUp) {
    holdThrough(e);
    return true;
  }
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      unfocused_ = true;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      unfocused_ = false;
      return true;
    case SDL_WINDOWEVENT_HIDDEN:
      hidden_ = true;
      return true;
    case SDL_WINDOWEVENT_SHOWN:
      hidden_ = false;
      return true;
    default:
      return false;
  }
}

bool SwitchAftermath::pass(SDL_Event& e) {
  SDL_Event after[64];
  const int n = settling_ && e.type == SDL_KEYUP
                    ? SDL_PeepEvents(after, 64, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)
                    : 0;
  if (keepsFromRunTime(e, madeUpRelease(e, after, after + std::max(n, 0)))) return false;
  if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return true;
  const auto held = std::find_if(heldThrough_.begin(), heldThrough_.end(),
                                 [&](const SDL_Event& h) { return sameKey(h, e); });
  if (held == heldThrough_.end()) return true;
  // SDL holds the key again and will report its release itself.
  heldThrough_.erase(held);
  if (e.type == SDL_KEYDOWN) e.key.repeat = 1;
  return true;
}

bool SwitchAftermath::next(SDL_Event& out) {
  if (settling_ && SDL_TICKS_PASSED(SDL_GetTicks(), settledAt_)) {
    settling_ = false;
    if (hidden_ || unfocused_) {
      // Gone after all: the run time lets go of every key itself.
      hidden_ = unfocused_ = false;
      heldThrough_.clear();
      out = SDL_Event{};
      out.type = SDL_WINDOWEVENT;
      out.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      out.window.timestamp = SDL_GetTicks();
      return true;
    }
  }
  const auto gone = std::find_if(heldThrough_.begin(), heldThrough_.end(),
                                 [this](const SDL_Event& h) { return !holds_(h.key.keysym); });
  if (gone == heldThrough_.end()) return false;
  out = *gone;
  out.key.timestamp = SDL_GetTicks();
  heldThrough_.erase(gone);
  return true;
}

}  // namespace platform::sdl
