// @file SDL's events translated: key codes, shift state, mouse and fingers in logical pixels,
// window events.
#include "platform/sdl_shared/events.h"

#include <gtest/gtest.h>

#include "sdl/support.h"

namespace platform::sdl {
namespace {

TEST(KeyFromSdl, GivesTheScreensCodes) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    int key;
  };
  const Case cases[] = {
      {SDLK_a, 0, 'A'},
      {SDLK_z, KMOD_LSHIFT, 'Z'},
      {SDLK_0, 0, '0'},
      {SDLK_9, 0, '9'},
      {SDLK_RETURN, 0, key::Enter},
      {SDLK_KP_ENTER, 0, key::Enter},
      {SDLK_ESCAPE, 0, key::Escape},
      {SDLK_BACKSPACE, 0, key::Backspace},
      {SDLK_LEFT, 0, key::Left},
      {SDLK_UP, 0, key::Up},
      {SDLK_RIGHT, 0, key::Right},
      {SDLK_DOWN, 0, key::Down},
      {SDLK_F1, 0, 112},
      {SDLK_F12, 0, 123},
      // The keypad gives digits with Num Lock and steers without it.
      {SDLK_KP_4, KMOD_NUM, 100},
      {SDLK_KP_4, 0, key::Left},
      {SDLK_KP_8, 0, key::Up},
      {SDLK_KP_PERIOD, 0, key::Delete},
      // Punctuation has no code: its ASCII values would read as Delete (46) and Insert (45).
      {SDLK_PERIOD, 0, 0},
      {SDLK_MINUS, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyFromSdl(c.sym, c.mod), c.key) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
  }
}

TEST(TranslateEvent, KeysCarryRepeatAndShiftState) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LEFT;
  e.key.keysym.mod = KMOD_LSHIFT | KMOD_RCTRL | KMOD_NUM;
  e.key.repeat = 1;
  Event out;
  ASSERT_TRUE(translateEvent(e, Viewport{}, out));
  EXPECT_EQ(out.type, Event::Type::KeyDown);
  EXPECT_EQ(out.key, key::Left);
  EXPECT_TRUE(out.repeat);
  EXPECT_EQ(out.shift, shift::Shift | shift::Ctrl);

  e.type = SDL_KEYUP;
  e.key.keysym.mod = KMOD_LALT;
  ASSERT_TRUE(translateEvent(e, Viewport{}, out));
  EXPECT_EQ(out.type, Event::Type::KeyUp);
  EXPECT_FALSE(out.repeat);
  EXPECT_EQ(out.shift, shift::Alt);
}

TEST(TranslateEvent, MouseIsInLogicalPixelsWithTheScreensButtons) {
  const Viewport kScale{PixelScale(2), 0, 0};  // full screen, at scale 2
  Event out;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 1599;  // the last physical pixel still belongs to logical 799
  e.button.y = 1198;
  e.button.clicks = 2;  // the second press of a double-click, as the desktop counts them
  e.button.timestamp = 1234;
  ASSERT_TRUE(translateEvent(e, kScale, out));
  EXPECT_EQ(out.type, Event::Type::MouseDown);
  EXPECT_EQ(out.button, button::Right);
  EXPECT_EQ(out.clicks, 2);
  EXPECT_EQ(out.timeMs, 1234);  // when it came, which the run time counts presses by
  EXPECT_EQ(out.x, 799);
  EXPECT_EQ(out.y, 599);

  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_MIDDLE;
  ASSERT_TRUE(translateEvent(e, kScale, out));
  EXPECT_EQ(out.type, Event::Type::MouseUp);
  EXPECT_EQ(out.button, button::Middle);

  e.button.button = SDL_BUTTON_X1;  // no such button on the screens
  EXPECT_FALSE(translateEvent(e, kScale, out));

  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 41;
  m.motion.y = 3;
  m.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK;
  ASSERT_TRUE(translateEvent(m, kScale, out));
  EXPECT_EQ(out.type, Event::Type::MouseMove);
  EXPECT_EQ(out.x, 20);
  EXPECT_EQ(out.y, 1);
  EXPECT_EQ(out.button, button::Left | button::Right);

  // In a window showing part of the screen the window's corner is the viewport's corner, at a
  // fractional scale too: window x 41 is device x 217, which logical 138 covers (216 and 217).
  ASSERT_TRUE(translateEvent(m, Viewport{PixelScale(1.5675), 176, 132}, out));
  EXPECT_EQ(out.x, 138);
  EXPECT_EQ(out.y, 86);
}

// Fingers come as fractions of the window under them; the mouse SDL makes of a touch is dropped,
// or a tap would arrive twice.
TEST(TranslateEvent, FingersAreInLogicalPixelsAndTouchMakesNoMouse) {
  const Viewport kScale{PixelScale(2), 0, 0};  // full screen, at scale 2
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 2 * kPictureWidth, 2 * kPictureHeight, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();

  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.windowID = SDL_GetWindowID(window);
  f.tfinger.fingerId = 1LL << 40;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 1.0f;  // the bottom edge itself still lies on the last row
  Event out;
  ASSERT_TRUE(translateEvent(f, kScale, out));
  EXPECT_EQ(out.type, Event::Type::FingerDown);
  EXPECT_EQ(out.finger, 1LL << 40);
  EXPECT_EQ(out.x, kPictureWidth / 4);
  EXPECT_EQ(out.y, kPictureHeight - 1);
  f.type = SDL_FINGERMOTION;
  ASSERT_TRUE(translateEvent(f, kScale, out));
  EXPECT_EQ(out.type, Event::Type::FingerMove);
  f.type = SDL_FINGERUP;
  ASSERT_TRUE(translateEvent(f, kScale, out));
  EXPECT_EQ(out.type, Event::Type::FingerUp);

  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.which = SDL_TOUCH_MOUSEID;
  m.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(translateEvent(m, kScale, out));
  m.type = SDL_MOUSEMOTION;
  m.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(translateEvent(m, kScale, out));

  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(TranslateEvent, WindowTextAndQuitEvents) {
  struct Case {
    Uint32 type;
    Uint8 windowEvent;
    bool translated;
    Event::Type as;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, Event::Type::FocusLost},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, true, Event::Type::FocusLost},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, true, Event::Type::Expose},
      // A new size means a new, blank window surface.
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, true, Event::Type::Expose},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, false, {}},
      {SDL_QUIT, 0, true, Event::Type::Quit},
      {SDL_MOUSEWHEEL, 0, false, {}},
      {SDL_USEREVENT, 0, false, {}},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    e.window.event = c.windowEvent;
    Event out;
    ASSERT_EQ(translateEvent(e, Viewport{}, out), c.translated) << c.type << "/" << int(c.windowEvent);
    if (c.translated) {
      EXPECT_EQ(out.type, c.as) << c.type << "/" << int(c.windowEvent);
    }
  }

  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, "\xC5\xBE", sizeof t.text.text);  // ž
  Event out;
  ASSERT_TRUE(translateEvent(t, Viewport{}, out));
  EXPECT_EQ(out.type, Event::Type::Text);
  EXPECT_EQ(out.text, "\xC5\xBE");
}

}  // namespace
}  // namespace platform::sdl
