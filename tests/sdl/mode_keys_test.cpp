// @file F11 and Alt+Enter switch the window, and nothing of those presses reaches the screens.
#include "platform/sdl/mode_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::sdl {
namespace {

using Action = ModeKeys::Action;

// One scripted key event; without a modifier or repeat flag it is a fresh, unmodified press or
// release.
struct Key {
  bool down;
  SDL_Keycode sym;
  Uint16 mod = KMOD_NONE;
  bool repeat = false;
};

// Starts from a zeroed SDL_Event so every field the key does not set reads as zero; the repeat
// flag becomes SDL's 0 or 1.
SDL_Event event(const Key& k) {
  SDL_Event e{};
  e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k.sym;
  e.key.keysym.mod = k.mod;
  e.key.repeat = k.repeat ? 1 : 0;
  return e;
}

// The last case shows a second F11 press with no release between still switching, and then only
// one of the two releases being swallowed.
TEST(ModeKeys, SwitchOnAFreshPressAndSwallowItsRepeatsAndRelease) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::vector<Action> actions;
  };
  constexpr bool kDown = true, kUp = false;
  const Case cases[] = {
      {"F11 held and let go",
       {{kDown, SDLK_F11}, {kDown, SDLK_F11, 0, true}, {kDown, SDLK_F11, 0, true}, {kUp, SDLK_F11}},
       {Action::Switch, Action::Swallow, Action::Swallow, Action::Swallow}},
      {"left Alt+Enter; Alt itself reaches the screens",
       {{kDown, SDLK_LALT, KMOD_LALT},
        {kDown, SDLK_RETURN, KMOD_LALT},
        {kDown, SDLK_RETURN, KMOD_LALT, true},
        {kUp, SDLK_RETURN, KMOD_LALT},
        {kUp, SDLK_LALT}},
       {Action::Pass, Action::Switch, Action::Swallow, Action::Swallow, Action::Pass}},
      {"right Alt with the keypad's Enter, Alt let go first",
       {{kDown, SDLK_KP_ENTER, KMOD_RALT}, {kUp, SDLK_RALT}, {kUp, SDLK_KP_ENTER}},
       {Action::Switch, Action::Pass, Action::Swallow}},
      {"Enter alone, and Enter held before Alt came, are the screens'",
       {{kDown, SDLK_RETURN}, {kDown, SDLK_RETURN, KMOD_LALT, true}, {kUp, SDLK_RETURN, KMOD_LALT}},
       {Action::Pass, Action::Pass, Action::Pass}},
      {"Ctrl+Enter and other keys pass",
       {{kDown, SDLK_RETURN, KMOD_LCTRL}, {kDown, SDLK_F10}, {kUp, SDLK_F10}, {kDown, SDLK_LEFT}},
       {Action::Pass, Action::Pass, Action::Pass, Action::Pass}},
      {"a release lost to another window: the next press still switches, once",
       {{kDown, SDLK_F11}, {kDown, SDLK_F11}, {kUp, SDLK_F11}, {kUp, SDLK_F11}},
       {Action::Switch, Action::Switch, Action::Swallow, Action::Pass}},
  };
  // Each case gets a fresh ModeKeys, so a press still held at the end of one case cannot change
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModeKeys keys;
    std::vector<Action> got;
    // One action per event, kept in order; comparing whole vectors also catches a missing or extra
    // action.
    for (const Key& k : c.keys) got.push_back(keys.filter(event(k)));
    EXPECT_EQ(got, c.actions);
  }
}

// Events that are not key presses or releases pass whatever their zeroed fields hold.
TEST(ModeKeys, OtherEventsPass) {
  ModeKeys keys;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  EXPECT_EQ(keys.filter(e), Action::Pass);
  e.type = SDL_TEXTINPUT;
  EXPECT_EQ(keys.filter(e), Action::Pass);
}

}  // namespace
}  // namespace platform::sdl
