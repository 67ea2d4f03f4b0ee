// @file F11 and Alt+Enter on the real backend (SDL's dummy video): full screen to a window showing
// the picture area and back, with the run time's timer keeping its beat and no screen hearing
// the keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/design.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/switch_aftermath.h"
#include "sdl/support.h"

namespace platform {
namespace {

using sdl::ScopedEnv;

constexpr int kTickMs = 100;
// Ticks watched, a switch after each.
constexpr std::size_t kTicks = 10;

void push(Uint32 type, SDL_Keycode sym, Uint16 mod, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&e);
}

// One switch as a player makes it: the press, a repeat or two, the release.
void pressSwitch(int n) {
  if (n % 2 == 0) {
    push(SDL_KEYDOWN, SDLK_F11, KMOD_NONE);
    push(SDL_KEYDOWN, SDLK_F11, KMOD_NONE, true);
    push(SDL_KEYUP, SDLK_F11, KMOD_NONE);
  } else {
    push(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    push(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    push(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, true);
    push(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    push(SDL_KEYUP, SDLK_LALT, KMOD_NONE);
  }
}

SDL_Window* theWindow() {
  for (Uint32 id = 1; id < 16; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

class WindowSwitchTest : public ::testing::Test {
 protected:
  WindowSwitchTest() {
    ControlDesign timer;
    timer.kind = ControlKind::Timer;
    timer.name = "Timer1";
    timer.interval = kTickMs;
    timer.enabled = true;
    ControlDesign box;
    box.kind = ControlKind::PictureBox;
    box.name = "Picture1";
    box.width = pixelsToTwips(100);
    box.height = pixelsToTwips(100);
    design_.controls = {timer, box};
  }

  ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  FormDesign design_;
};

// A switch after every tick, each with its repeats and release: no tick comes twice, the screen
// keeps its size, and of all those keys only Alt reaches the form. Watched tick by tick (the ticks'
// beat through switches in the real window is tests/e2e's).
TEST_F(WindowSwitchTest, SwitchesBetweenTicksWithNoTickDoubledAndNoKeySeen) {
  SdlBackend backend(sdl::kPictureWidth, sdl::kPictureHeight);
  Runtime rt(backend);
  Form form(rt, design_);
  std::vector<long long> dues;  // when each tick was due
  std::vector<int> keys;
  int switches = 0;
  form.onLoad = [&] {
    form.timer("Timer1").onTimer = [&] {
      dues.push_back(form.timer("Timer1").nextDue());
      if (dues.size() == kTicks) form.timer("Timer1").setEnabled(false);
      pressSwitch(switches++);
    };
    form.pictureBox("Picture1").onKeyDown = [&](int k, int) { keys.push_back(k); };
    form.pictureBox("Picture1").onKeyUp = [&](int k, int) { keys.push_back(-k); };
  };
  const int screenW = backend.screenWidth(), screenH = backend.screenHeight();
  form.Show();
  while (dues.size() < kTicks) rt.runFor(kTickMs);
  rt.pump();  // the keys of the last switch, queued by its tick

  for (std::size_t i = 1; i < dues.size(); ++i) {
    EXPECT_GE(dues[i] - dues[i - 1], kTickMs) << "a tick came twice, at " << i;
  }
  EXPECT_EQ(backend.screenWidth(), screenW);
  EXPECT_EQ(backend.screenHeight(), screenH);
  std::vector<int> alts;
  for (int s = 1; s < switches; s += 2) alts.insert(alts.end(), {key::Alt, -key::Alt});
  EXPECT_EQ(keys, alts);
}

// On Windows a switch hides and shows the window again: SDL reports it hidden, the keyboard gone
// (letting go of the keys first) and back. None of that is the player leaving: no focus loss
// reaches the run time, unless the keyboard is still elsewhere once the switch has settled.
TEST_F(WindowSwitchTest, TheWindowHiddenAndShownByASwitchLosesNoFocus) {
  SdlBackend backend(sdl::kPictureWidth, sdl::kPictureHeight);
  const auto window = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  };
  // The focus losses the backend gives within ms, or until the first when stopAtOne.
  const auto focusLosses = [&](std::int64_t ms, bool stopAtOne) {
    int lost = 0;
    const std::int64_t until = backend.nowMs() + ms;
    Event e;
    for (std::int64_t left = ms; left > 0 && !(stopAtOne && lost); left = until - backend.nowMs()) {
      if (backend.waitEvent(e, left) && e.type == Event::Type::FocusLost) ++lost;
    }
    return lost;
  };
  for (const bool back : {true, false}) {
    SCOPED_TRACE(back ? "the keyboard back" : "the keyboard elsewhere");
    push(SDL_KEYDOWN, SDLK_F11, KMOD_NONE);
    push(SDL_KEYUP, SDLK_F11, KMOD_NONE);  // what SDL lets go of as the keyboard goes
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_HIDDEN);
    window(SDL_WINDOWEVENT_SHOWN);
    if (back) window(SDL_WINDOWEVENT_FOCUS_GAINED);
    if (back) {
      // Watched until well after the switch has settled.
      EXPECT_EQ(focusLosses(sdl::kSwitchSettleMs + 500, false), 0);
    } else {
      // Elsewhere: one focus loss, once the switch has settled.
      const std::int64_t switched = backend.nowMs();
      EXPECT_EQ(focusLosses(10 * sdl::kSwitchSettleMs, true), 1);
      EXPECT_GE(backend.nowMs() - switched, sdl::kSwitchSettleMs);
    }
  }
}

// The window shows the picture area alone, where the screens centred it, at scale 1; back
// in full screen the whole screen shows again. The dummy display is 1024 × 768, and its windows
// have no frame (the real frame is looked at under X, tests/e2e).
TEST_F(WindowSwitchTest, TheWindowShowsThePictureAreaAndFullScreenComesBack) {
  SdlBackend backend(sdl::kPictureWidth, sdl::kPictureHeight);
  SDL_Window* window = theWindow();
  ASSERT_NE(window, nullptr);
  const auto shown = [&](int x, int y) { return sdl::shownPixel(window, x, y); };
  const auto size = [&] {
    int w, h;
    SDL_GetWindowSize(window, &w, &h);
    return std::pair(w, h);
  };
  const auto switchNow = [&] {
    pressSwitch(0);
    Event e;
    ASSERT_TRUE(backend.waitEvent(e, 1000));
    EXPECT_EQ(e.type, Event::Type::Expose);  // all the run time hears of it
    // The new size may follow, as SDL reports it; nothing else does.
    while (backend.waitEvent(e, 50)) EXPECT_EQ(e.type, Event::Type::Expose);
  };
  // Each screen pixel its own colour, so a shift by one shows.
  Canvas frame(backend.screenWidth(), backend.screenHeight());
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) frame.set(x, y, makePixel(x & 0xFF, y & 0xFF, x >> 8));
  }
  ASSERT_EQ(size(), std::pair(1024, 768));
  ASSERT_NE(backend.screenCanvas(), nullptr);  // the full screen composes in place

  switchNow();
  EXPECT_TRUE(backend.windowed());
  EXPECT_EQ(size(), std::pair(800, 600));
  EXPECT_EQ(backend.screenCanvas(), nullptr);  // the window shows a part: presented by copy
  EXPECT_FALSE(backend.windowBackground());
  backend.present(frame, frame.bounds());
  EXPECT_EQ(shown(0, 0), frame.at(112, 84));
  EXPECT_EQ(shown(799, 599), frame.at(911, 683));
  // A change outside the picture area is not the window's; one inside lands in its place.
  frame.fillRect({0, 0, 112, 768}, 0xFF0000);
  frame.fillRect({500, 300, 2, 2}, 0x00FF00);
  backend.present(frame, std::vector<Rect>{{0, 0, 112, 768}, {500, 300, 2, 2}});
  EXPECT_EQ(shown(0, 0), frame.at(112, 84));
  EXPECT_EQ(shown(388, 216), 0x00FF00u);
  EXPECT_EQ(shown(390, 216), frame.at(502, 300));
  // The mouse in the window is the mouse on the screen's picture area.
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;
  click.button.y = 20;
  SDL_PushEvent(&click);
  Event e;
  ASSERT_TRUE(backend.waitEvent(e, 1000));
  EXPECT_EQ(e.type, Event::Type::MouseDown);
  EXPECT_EQ(e.x, 122);
  EXPECT_EQ(e.y, 104);

  switchNow();
  EXPECT_FALSE(backend.windowed());
  EXPECT_EQ(size(), std::pair(1024, 768));
  EXPECT_EQ(backend.screenWidth(), 1024);
  EXPECT_NE(backend.screenCanvas(), nullptr);
}

// Unfixed, the picture takes the largest scale that fits, fractional too: 1.28 on the dummy's
// 1024 × 768 in both modes. A window the player resizes is redrawn at its new scale, the picture
// in its middle, and the mouse maps back through the new scale and margin.
TEST_F(WindowSwitchTest, ScalesToFitAndAResizedWindowTakesItsNewScale) {
  ScopedEnv unfixed("VOLTARIS_SCALE", nullptr);
  SdlBackend backend(sdl::kPictureWidth, sdl::kPictureHeight);
  SDL_Window* window = theWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_DOUBLE_EQ(backend.pixelScale(), 1.28);
  EXPECT_DOUBLE_EQ(backend.cssPixelsPerPixel(), 1.28);  // a desktop pixel counts as a CSS pixel
  EXPECT_EQ(backend.screenWidth(), 800);
  Canvas* screen = backend.screenCanvas();
  ASSERT_NE(screen, nullptr);  // the device frame is the window's own pixels
  EXPECT_EQ(screen->width(), 1024);
  EXPECT_EQ(screen->height(), 768);

  pressSwitch(0);
  Event e;
  while (backend.waitEvent(e, 100)) EXPECT_EQ(e.type, Event::Type::Expose);
  ASSERT_TRUE(backend.windowed());
  EXPECT_DOUBLE_EQ(backend.pixelScale(), 1.28);

  SDL_SetWindowSize(window, 900, 700);
  ASSERT_TRUE(backend.waitEvent(e, 1000));
  EXPECT_EQ(e.type, Event::Type::Expose);
  EXPECT_DOUBLE_EQ(backend.pixelScale(), 1.125);  // the width decides: 900 / 800
  // The frame at the new scale is 900 × 675; the window shows it 12 rows down, black above.
  Canvas frame(900, 675);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) frame.set(x, y, makePixel(x & 0xFF, y & 0xFF, 1));
  }
  backend.present(frame, frame.bounds());
  const auto shown = [&](int x, int y) { return sdl::shownPixel(window, x, y); };
  EXPECT_EQ(shown(0, 0), 0u);
  EXPECT_EQ(shown(0, 12), frame.at(0, 0));
  EXPECT_EQ(shown(899, 686), frame.at(899, 674));
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 450;  // device 450: logical 400 starts there
  click.button.y = 349;  // device 337: logical 299 covers 336-337
  SDL_PushEvent(&click);
  ASSERT_TRUE(backend.waitEvent(e, 1000));
  ASSERT_EQ(e.type, Event::Type::MouseDown);
  EXPECT_EQ(e.x, 400);
  EXPECT_EQ(e.y, 299);
}

}  // namespace
}  // namespace platform
