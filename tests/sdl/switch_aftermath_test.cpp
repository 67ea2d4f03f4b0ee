// @file What a window-mode switch stirs up by itself (the window hidden and shown again, its
// keyboard gone and back, the keys SDL let go of meanwhile) never reaches the run time, unless
// the window really ended without the keyboard.
#include "platform/sdl/switch_aftermath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::sdl {
namespace {

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Short names for what the queue holds afterwards.
std::string name(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      return std::string("down ") + SDL_GetKeyName(e.key.keysym.sym) + (e.key.repeat ? "*" : "");
    case SDL_KEYUP:
      return std::string("up ") + SDL_GetKeyName(e.key.keysym.sym);
    case SDL_MOUSEMOTION:
      return "motion";
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          return "lost";
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return "gained";
        case SDL_WINDOWEVENT_HIDDEN:
          return "hidden";
        case SDL_WINDOWEVENT_SHOWN:
          return "shown";
        case SDL_WINDOWEVENT_EXPOSED:
          return "exposed";
        default:
          return "window";
      }
    default:
      return "other";
  }
}

// Whether the keyboard holds Left, as the test says.
bool leftHeld = true;
bool holds(const SDL_Keysym& k) { return k.sym == SDLK_LEFT && leftHeld; }

class SwitchAftermathTest : public ::testing::Test {
 protected:
  SwitchAftermathTest() {
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    leftHeld = true;
  }
  ~SwitchAftermathTest() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // The switch queued these, and then queue follows: what reaches the run time, read as the
  // backend reads it (what the aftermath keeps back stays away).
  std::vector<std::string> seen(std::vector<SDL_Event> queued, std::vector<SDL_Event> later = {}) {
    for (SDL_Event& e : queued) SDL_PushEvent(&e);
    aftermath.sort();
    return passedOn(later);
  }
  std::vector<std::string> passedOn(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    std::vector<std::string> got;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (aftermath.pass(e)) got.push_back(name(e));
    }
    return got;
  }
  // What the aftermath owes the run time once the switch has settled.
  std::vector<std::string> owedAfterSettling() {
    std::vector<std::string> got;
    const Uint32 giveUp = SDL_GetTicks() + 10 * kSwitchSettleMs;
    SDL_Event e;
    while (aftermath.watching() && !SDL_TICKS_PASSED(SDL_GetTicks(), giveUp)) {
      if (aftermath.next(e)) got.push_back(name(e));
    }
    return got;
  }

  SwitchAftermath aftermath{holds};
};

// Windows: hiding the window takes its keyboard, SDL first letting go of every key it holds;
// showing it gives the keyboard back, under wine perhaps a little later. Among those, a mouse
// move and a release of the player's own.
TEST_F(SwitchAftermathTest, TheWindowHiddenAndShownAgainLeavesOnlyThePlayersEvents) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> queued, later;
    std::vector<std::string> seen, owed;
  };
  const Case cases[] = {
      {"hidden and shown, the keyboard gone and back",
       {key(SDL_KEYUP, SDLK_LEFT), key(SDL_KEYUP, SDLK_F11), window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN),
        window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_EXPOSED)},
       {},
       {"exposed"},
       {}},
      {"the player's own events among them",
       {key(SDL_KEYUP, SDLK_a),
        {.type = SDL_MOUSEMOTION},
        key(SDL_KEYUP, SDLK_LEFT),
        window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {},
       {"up A", "motion"},
       {}},
      {"the keyboard back only after the switch",
       {key(SDL_KEYUP, SDLK_LEFT), window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN)},
       {key(SDL_KEYUP, SDLK_a), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {"up A"},
       {}},
      {"the keyboard gone only after the switch, and back",
       {},
       {key(SDL_KEYUP, SDLK_LEFT), window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {},
       {}},
      {"the keyboard elsewhere for good: lost once the switch has settled",
       {key(SDL_KEYUP, SDLK_LEFT), window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN)},
       {},
       {},
       {"lost"}},
      {"still hidden", {window(SDL_WINDOWEVENT_HIDDEN)}, {}, {}, {"lost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    leftHeld = false;  // the keys held through are the other test's
    EXPECT_EQ(seen(c.queued, c.later), c.seen);
    std::vector<std::string> owed = owedAfterSettling();
    std::erase_if(owed, [](const std::string& n) { return n.starts_with("up "); });
    EXPECT_EQ(owed, c.owed);
  }
}

// A key held through the switch stays held: SDL pressing it anew is a repeat, and its release
// comes when the system lets go of it (SDL, having made one up, reports none).
TEST_F(SwitchAftermathTest, AKeyHeldThroughTheSwitchStaysHeldUntilTheSystemLetsGo) {
  seen({key(SDL_KEYUP, SDLK_LEFT), window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  SDL_Event e;
  EXPECT_FALSE(aftermath.next(e));
  EXPECT_TRUE(aftermath.watching());
  leftHeld = false;
  ASSERT_TRUE(aftermath.next(e));
  EXPECT_EQ(name(e), "up Left");

  // Pressed anew by SDL: a repeat, and SDL reports its release from then on.
  leftHeld = true;
  seen({key(SDL_KEYUP, SDLK_LEFT), window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  SDL_Event again = key(SDL_KEYDOWN, SDLK_LEFT);
  EXPECT_TRUE(aftermath.pass(again));
  EXPECT_EQ(name(again), "down Left*");
  EXPECT_EQ(owedAfterSettling(), std::vector<std::string>{});
  // Settled, a release is the player's again.
  EXPECT_EQ(passedOn({key(SDL_KEYUP, SDLK_LEFT), window(SDL_WINDOWEVENT_FOCUS_LOST)}),
            (std::vector<std::string>{"up Left", "lost"}));
}

}  // namespace
}  // namespace platform::sdl
