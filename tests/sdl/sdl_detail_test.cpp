// @file The SDL backend's window-free pieces: display scale, key codes, event translation,
// scaled copying and the alert tone.
#include "platform/sdl/sdl_detail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace platform::sdl_detail {
namespace {

TEST(DisplayScale, EnlargesOnlyWhenTwiceTheDesignFitsBothWays) {
  struct Case {
    int w, h, scale;
  };
  const Case cases[] = {
      {800, 600, 1},   {640, 480, 1},   {1920, 1080, 1}, {1599, 1200, 1}, {1600, 1199, 1},
      {1600, 1200, 2}, {2560, 1440, 2}, {3840, 2160, 3}, {5120, 1800, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(displayScale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(NamesVideoDriver, OnlyANameInTheListCounts) {
  struct Case {
    const char* requested;
    bool named;
  };
  const Case cases[] = {
      {nullptr, false}, {"", false},        {",", false},          {"offscreen", true},
      {"OffScreen", true}, {"x11,offscreen", true}, {"offscreen,x11", true}, {"offscreen2", false},
      {"offscree", false}, {" offscreen", false}, {"x11", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesVideoDriver(c.requested, "offscreen"), c.named)
        << (c.requested ? c.requested : "unset");
  }
}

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
  ASSERT_TRUE(translateEvent(e, 1, out));
  EXPECT_EQ(out.type, Event::Type::KeyDown);
  EXPECT_EQ(out.key, key::Left);
  EXPECT_TRUE(out.repeat);
  EXPECT_EQ(out.shift, shift::Shift | shift::Ctrl);

  e.type = SDL_KEYUP;
  e.key.keysym.mod = KMOD_LALT;
  ASSERT_TRUE(translateEvent(e, 1, out));
  EXPECT_EQ(out.type, Event::Type::KeyUp);
  EXPECT_FALSE(out.repeat);
  EXPECT_EQ(out.shift, shift::Alt);
}

TEST(TranslateEvent, MouseIsInLogicalPixelsWithTheScreensButtons) {
  constexpr int kScale = 2;
  Event out;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 1599;  // the last physical pixel still belongs to logical 799
  e.button.y = 1198;
  ASSERT_TRUE(translateEvent(e, kScale, out));
  EXPECT_EQ(out.type, Event::Type::MouseDown);
  EXPECT_EQ(out.button, button::Right);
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
    ASSERT_EQ(translateEvent(e, 1, out), c.translated) << c.type << "/" << int(c.windowEvent);
    if (c.translated) {
      EXPECT_EQ(out.type, c.as) << c.type << "/" << int(c.windowEvent);
    }
  }

  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  SDL_strlcpy(t.text.text, "\xC5\xBE", sizeof t.text.text);  // ž
  Event out;
  ASSERT_TRUE(translateEvent(t, 1, out));
  EXPECT_EQ(out.type, Event::Type::Text);
  EXPECT_EQ(out.text, "\xC5\xBE");
}

// copyScaled against a pixel-by-pixel model, on a buffer with a padded pitch whose untouched
// pixels keep a sentinel.
TEST(CopyScaled, MatchesAnEnlargedPixelModelAndWritesNothingElse) {
  constexpr Pixel kSentinel = 0xDEADBEEF;
  constexpr int kPad = 3;  // extra pixels a row, to catch pitch mistakes
  Canvas src(4, 3);
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) src.set(x, y, makePixel(10 * x + 1, 10 * y + 1, 7));
  }
  struct Case {
    int scale;
    Rect srcRect;
    Rect dstArea;  // the enlarged pixels the buffer holds
  };
  const Case cases[] = {
      {1, {0, 0, 4, 3}, {0, 0, 4, 3}},    // whole frame
      {1, {1, 1, 2, 1}, {0, 0, 4, 3}},    // only the dirty part
      {2, {0, 0, 4, 3}, {0, 0, 8, 6}},    // enlarged whole
      {2, {1, 0, 2, 2}, {0, 0, 8, 6}},    // enlarged part
      {3, {0, 0, 4, 3}, {0, 0, 10, 7}},   // screen not a whole multiple: cut at the edge
      {2, {-2, -1, 9, 9}, {0, 0, 8, 6}},  // dirty rectangle reaching past the frame
      {2, {1, 1, 2, 1}, {2, 2, 4, 2}},    // buffer holding just the block (before conversion)
      {2, {0, 0, 1, 1}, {4, 4, 4, 2}},    // block outside the buffer: nothing written
      {2, {0, 0, 4, 3}, {1, 1, 6, 4}},    // buffer starting half-way into an enlarged pixel
      {4, {0, 0, 4, 3}, {3, 0, 11, 12}},  // cut on both sides at a larger scale
      {5, {1, 0, 3, 3}, {7, 2, 11, 9}},   // a scale without a fast path
  };
  for (const Case& c : cases) {
    const int pitchPixels = c.dstArea.w + kPad;
    std::vector<Pixel> buf(static_cast<std::size_t>(pitchPixels) * c.dstArea.h, kSentinel);
    copyScaled(src, c.srcRect, c.scale, buf.data(), pitchPixels * 4, c.dstArea);
    for (int by = 0; by < c.dstArea.h; ++by) {
      for (int bx = 0; bx < pitchPixels; ++bx) {
        const int x = c.dstArea.x + bx, y = c.dstArea.y + by;
        const int sx = x / c.scale, sy = y / c.scale;
        const bool copied =
            bx < c.dstArea.w && c.srcRect.contains(sx, sy) && src.bounds().contains(sx, sy);
        const Pixel want = copied ? src.at(sx, sy) : kSentinel;
        ASSERT_EQ(buf[static_cast<std::size_t>(by) * pitchPixels + bx], want)
            << "scale " << c.scale << " rect " << c.srcRect.x << "," << c.srcRect.y << " "
            << c.srcRect.w << "x" << c.srcRect.h << " at buffer " << bx << "," << by;
      }
    }
  }
}

TEST(AlertTone, ShortClickFreeAndPitchedAt880Hz) {
  constexpr int kRate = 44100;
  const std::vector<std::int16_t> tone = alertTone(kRate);
  EXPECT_NEAR(static_cast<double>(tone.size()), 0.120 * kRate, 1.0);
  // Both ends fade to silence, or the speaker clicks.
  EXPECT_LT(std::abs(tone.front()), 100);
  EXPECT_LT(std::abs(tone.back()), 100);
  int peak = 0;
  for (std::int16_t s : tone) peak = std::max(peak, std::abs(int{s}));
  EXPECT_GT(peak, 4000);   // clearly audible
  EXPECT_LT(peak, 16000);  // but well short of full scale
  // The octave above never adds zero crossings, so they count the fundamental's cycles.
  int crossings = 0;
  for (std::size_t i = 1; i < tone.size(); ++i) {
    if ((tone[i - 1] < 0) != (tone[i] < 0)) ++crossings;
  }
  EXPECT_NEAR(crossings, 2 * 880 * 0.120, 6);
}

}  // namespace
}  // namespace platform::sdl_detail
