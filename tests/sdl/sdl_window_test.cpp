// @file SdlBackend on SDL's dummy video and audio drivers: no display needed, yet the event
// wait, presenting to the window surface and the beep queue run through SDL itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/program_name.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl_shared/tone.h"
#include "sdl/support.h"

namespace platform {
namespace {

using sdl::ScopedEnv;

// A window for the game's picture.
struct GameWindow : SdlBackend {
  GameWindow() : SdlBackend(sdl::kPictureWidth, sdl::kPictureHeight) {}
};

// The backend's one window (SDL numbers windows from 1).
SDL_Window* theWindow() {
  for (Uint32 id = 1; id < 16; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

void drain(SdlBackend& b) {
  Event e;
  while (b.waitEvent(e, 0)) {
  }
}

void pushKey(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}

void pushIgnored() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

class SdlWindowTest : public ::testing::Test {
 protected:
  ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
};

TEST(SdlBackendStart, WithoutADisplayThrowsAMessageForPeopleNamingTheProgram) {
  setProgramName({.title = "Snake", .command = "snake"});
  ScopedEnv noX11("DISPLAY", nullptr);
  ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv noSound("SDL_AUDIODRIVER", "dummy");
  // Unset, empty or naming a driver that cannot start, SDL would otherwise fall back to a
  // window drawn into memory that nobody sees, and the game would wait there for ever.
  for (const char* driver : {static_cast<const char*>(nullptr), "", "x11", ",", "x11,wayland"}) {
    SCOPED_TRACE(driver ? std::string("'") + driver + "'" : "unset");
    ScopedEnv video("SDL_VIDEODRIVER", driver);
    try {
      GameWindow b;
      FAIL() << "opened a window without a display, on " << SDL_GetCurrentVideoDriver();
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("Snake needs a graphical display"), std::string::npos)
          << e.what();
    }
  }
  // Asked for by name, as these tests do, a window in memory is allowed.
  for (const char* driver : {"dummy", "x11,OffScreen"}) {
    SCOPED_TRACE(driver);
    ScopedEnv video("SDL_VIDEODRIVER", driver);
    EXPECT_NO_THROW(GameWindow b);
  }
  // Until a form gives it a caption, the window bears the program's name.
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  GameWindow b;
  EXPECT_STREQ(SDL_GetWindowTitle(theWindow()), "Snake");
}

TEST_F(SdlWindowTest, WaitSkipsEventsOfNoUseAndKeepsItsTimeout) {
  constexpr std::int64_t kTimeoutMs = 40;
  GameWindow b;
  drain(b);

  pushIgnored();
  pushKey(SDLK_ESCAPE);
  Event e;
  ASSERT_TRUE(b.waitEvent(e, 1000));
  EXPECT_EQ(e.type, Event::Type::KeyDown);
  EXPECT_EQ(e.key, key::Escape);

  // An event the run time has no use for neither ends the wait early nor comes out as one.
  // (Measured on the backend's own clock, the one the run time's timers run on.)
  pushIgnored();
  const std::int64_t start = b.nowMs();
  EXPECT_FALSE(b.waitEvent(e, kTimeoutMs));
  EXPECT_GE(b.nowMs() - start, kTimeoutMs);
}

TEST_F(SdlWindowTest, PresentsTheDirtyPartAndRepaintsAfterAResize) {
  GameWindow b;
  ASSERT_EQ(b.pixelScale(), 1);  // VOLTARIS_SCALE=1 (scale_one.cpp)
  SDL_Window* window = theWindow();
  ASSERT_NE(window, nullptr);
  const auto shown = [&](int x, int y) { return sdl::shownPixel(window, x, y); };

  Canvas frame(b.screenWidth(), b.screenHeight(), 0x102030);
  b.present(frame, frame.bounds());
  EXPECT_EQ(shown(0, 0), 0x102030u);
  EXPECT_EQ(shown(b.screenWidth() - 1, b.screenHeight() - 1), 0x102030u);

  frame.fill(0xFF8000);
  b.present(frame, {10, 20, 5, 5});
  EXPECT_EQ(shown(10, 20), 0xFF8000u);
  EXPECT_EQ(shown(14, 24), 0xFF8000u);
  EXPECT_EQ(shown(15, 24), 0x102030u);  // outside the dirty part: the old picture stays
  EXPECT_EQ(shown(9, 20), 0x102030u);

  // A resize replaces the window surface; the run time is told to repaint, and presenting then
  // must go to the new surface.
  drain(b);
  SDL_SetWindowSize(window, 300, 200);
  Event e;
  bool exposed = false;
  while (!exposed && b.waitEvent(e, 200)) exposed = e.type == Event::Type::Expose;
  EXPECT_TRUE(exposed);
  b.present(frame, frame.bounds());
  EXPECT_EQ(SDL_GetWindowSurface(window)->w, 300);
  EXPECT_EQ(shown(299, 199), 0xFF8000u);
}

// SDL keeps the screen saver off unless told before video starts; an idle menu must not.
TEST_F(SdlWindowTest, LeavesTheScreenSaverOn) {
  GameWindow b;
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

// Each beep queues a tone of its own (the tones themselves are counted in sound_test.cpp), up to
// the bound.
TEST_F(SdlWindowTest, BeepsInABurstQueueATonePerBeepUpToTheBound) {
  GameWindow b;
  ASSERT_TRUE(b.hasAudio());
  b.beep();
  const std::size_t oneTone = b.queuedAudioBytes();
  ASSERT_GT(oneTone, 0u);
  b.beep();
  EXPECT_GT(b.queuedAudioBytes(), oneTone + oneTone / 2);
  for (int i = 0; i < 50; ++i) b.beep();
  EXPECT_LE(b.queuedAudioBytes(), std::size_t(sdl::kMostTonesWaiting) * 2 * oneTone);
}

TEST_F(SdlWindowTest, WithoutASoundDeviceTheGameRunsSilently) {
  ScopedEnv noSound("SDL_AUDIODRIVER", "no-such-driver");
  GameWindow b;
  EXPECT_FALSE(b.hasAudio());
  b.beep();
  EXPECT_EQ(b.queuedAudioBytes(), 0u);
}

}  // namespace
}  // namespace platform
