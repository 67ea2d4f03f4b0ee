// @file What a window-mode switch stirs up by itself (the window hidden and shown again, its
// keyboard gone and back, the keys SDL let go of meanwhile) never reaches the run time, unless
// the window really ended without the keyboard.
#include "platform/sdl/switch_aftermath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/mode_keys.h"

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
    // F11 pressed: the switch is under way.
    EXPECT_EQ(modeKeys.filter(key(SDL_KEYDOWN, SDLK_F11)), ModeKeys::Action::Switch);
  }
  ~SwitchAftermathTest() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // The switch queued these; then the aftermath sorts them, and the queue is read back.
  std::vector<std::string> sorted(std::vector<SDL_Event> queued) {
    for (SDL_Event& e : queued) SDL_PushEvent(&e);
    aftermath.sort(modeKeys);
    return drained();
  }
  std::vector<std::string> drained() {
    std::vector<std::string> left;
    SDL_Event e;
    while (SDL_PollEvent(&e)) left.push_back(name(e));
    return left;
  }

  ModeKeys modeKeys;
  SwitchAftermath aftermath{holds};
};

// Windows: hiding the window takes its keyboard, SDL first letting go of every key it holds;
// showing it gives the keyboard back. Among those, a mouse move and a release of the player's own.
TEST_F(SwitchAftermathTest, TheWindowHiddenAndShownAgainLeavesOnlyThePlayersEvents) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> queued;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"hidden and shown, the keyboard gone and back",
       {key(SDL_KEYUP, SDLK_LEFT), key(SDL_KEYUP, SDLK_F11), window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN),
        window(SDL_WINDOWEVENT_FOCUS_GAINED), window(SDL_WINDOWEVENT_EXPOSED)},
       {"exposed"}},
      {"the player's own events among them",
       {key(SDL_KEYUP, SDLK_a),
        {.type = SDL_MOUSEMOTION},
        key(SDL_KEYUP, SDLK_LEFT),
        window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {"up A", "motion"}},
      {"shown again but the keyboard elsewhere: all of it, the pause too",
       {key(SDL_KEYUP, SDLK_LEFT), window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN)},
       {"up Left", "lost", "hidden", "shown"}},
      {"still hidden", {window(SDL_WINDOWEVENT_HIDDEN)}, {"hidden"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sorted(c.queued), c.left);
  }
}

// A key held through the switch stays held: SDL pressing it anew is a repeat, and its release
// comes when the system lets go of it (SDL, having made one up, reports none).
TEST_F(SwitchAftermathTest, AKeyHeldThroughTheSwitchStaysHeldUntilTheSystemLetsGo) {
  sorted({key(SDL_KEYUP, SDLK_LEFT), key(SDL_KEYUP, SDLK_F11), window(SDL_WINDOWEVENT_FOCUS_LOST),
          window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  SDL_Event e;
  EXPECT_TRUE(aftermath.holding());
  EXPECT_FALSE(aftermath.nextLetGo(e));
  leftHeld = false;
  ASSERT_TRUE(aftermath.nextLetGo(e));
  EXPECT_EQ(name(e), "up Left");
  EXPECT_FALSE(aftermath.holding());
  // The switching key's made-up release ended its hold: it swallows nothing more.
  EXPECT_EQ(modeKeys.filter(key(SDL_KEYUP, SDLK_F11)), ModeKeys::Action::Pass);

  // Pressed anew by SDL: a repeat, and SDL reports its release from then on.
  sorted({key(SDL_KEYUP, SDLK_LEFT), window(SDL_WINDOWEVENT_FOCUS_LOST),
          window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  SDL_Event again = key(SDL_KEYDOWN, SDLK_LEFT);
  aftermath.follow(again);
  EXPECT_EQ(name(again), "down Left*");
  EXPECT_FALSE(aftermath.holding());
}

}  // namespace
}  // namespace platform::sdl
