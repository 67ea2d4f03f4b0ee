// @file The whole program on the real SdlBackend played with a pad alone: a scripted virtual game
// controller starts a game, steers it, leaves it, and changes a setting through the pointer and
// the prompt. The script runs as SDL reads the pad, so it goes on inside the prompt's own loop.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "app/program.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "screens/designs.h"
#include "sdl/support.h"
#include "sdl/virtual_pad.h"

namespace platform {
namespace {

using sdl::ScopedEnv;

// The dummy driver's 1024 × 768 screen: the picture area starts at (112, 84).
constexpr int kAreaX = 112;
constexpr int kAreaY = 84;

// One step of what the player does: once ready (given how long it has waited), act.
struct Step {
  const char* what;
  std::function<bool(std::int64_t waitedMs)> ready;
  std::function<void()> act;
};

// A virtual pad that plays a script, one step each time SDL reads it.
class ScriptedPad {
 public:
  explicit ScriptedPad(std::function<void()> everyRead)
      : everyRead_(std::move(everyRead)), pad_([this] { read(); }) {}

  bool plugged() const { return pad_.plugged(); }
  bool done() const { return steps_.empty(); }
  const char* waitingFor() const { return steps_.empty() ? "nothing" : steps_.front().what; }
  void add(Step s) { steps_.push_back(std::move(s)); }

  // The usual steps.
  void button(SDL_GameControllerButton b, bool down) {
    add({down ? "press" : "release", always,
         [this, b, down] { pad_.button(b, down); }});
  }
  void axis(SDL_GameControllerAxis a, int value) {
    add({"tilt", always, [this, a, value] { pad_.axis(a, value); }});
  }
  // Pressed, held until the program shows what it should, released.
  void tap(SDL_GameControllerButton b, const char* until, std::function<bool()> shown) {
    button(b, true);
    add({until, [shown](std::int64_t) { return shown(); }, [] {}});
    button(b, false);
  }
  void waitMs(std::int64_t ms) {
    add({"a while", [ms](std::int64_t waited) { return waited >= ms; }, [] {}});
  }
  void when(
      const char* what, std::function<bool()> ready, std::function<void()> act = [] {}) {
    add({what, [ready](std::int64_t) { return ready(); }, std::move(act)});
  }

 private:
  static bool always(std::int64_t) { return true; }

  // One step at most a read: a press and its release must reach SDL in different reads.
  void read() {
    everyRead_();
    const std::int64_t now = SDL_GetTicks64();
    if (steps_.empty()) return;
    if (frontSince_ < 0) frontSince_ = now;
    if (!steps_.front().ready(now - frontSince_)) return;
    steps_.front().act();
    steps_.pop_front();
    frontSince_ = -1;
  }

  std::function<void()> everyRead_;
  std::deque<Step> steps_;
  std::int64_t frontSince_ = -1;
  sdl::VirtualPad pad_;  // last: unplugged before the script it reads goes
};

class PadGameTest : public ::testing::Test {
 protected:
  PadGameTest() { menu.form().Show(); }

  int highlighted() {
    for (int i = 0; i < 4; ++i) {
      if (menu.form().image("img", i).visible()) return i;
    }
    return -1;
  }
  bool inGame() { return game.form().loaded() && game.form().visible(); }
  // Right turns (30° each) from one heading to another; left turns count negative.
  static int turnsRight(int from, int to) {
    const int cw = ((from - to) % 360 + 360) % 360 / 30;
    return cw > 6 ? cw - 12 : cw;
  }
  // Counts the game's ticks by its head's moves, as often as SDL reads the pad.
  void watchTicks() {
    if (!inGame() || (m.headX == lastX_ && m.headY == lastY_)) return;
    lastX_ = m.headX, lastY_ = m.headY;
    ++ticks;
  }
  void play(ScriptedPad& pad) {
    const std::int64_t end = backend.nowMs() + 20000;
    while (!pad.done() && !rt.ended() && backend.nowMs() < end) rt.runFor(20);
    EXPECT_TRUE(pad.done()) << "stuck waiting for " << pad.waitingFor();
  }

  ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  // The dummy driver's window never has the keyboard focus, without which SDL drops pad input.
  ScopedEnv background_{"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"};
  SdlBackend backend{sdl::kPictureWidth, sdl::kPictureHeight};
  Runtime rt{backend, screens::promptLook()};
  app::Program program{rt};
  game::Module1& m = program.state;
  game::GameScreen& game = program.game;
  menu::MenuScreen& menu = program.menu;
  int ticks = 0;

 private:
  double lastX_ = 0, lastY_ = 0;
};

TEST_F(PadGameTest, AGameIsStartedSteeredAndLeftAndASettingChangedWithThePadAlone) {
  ScriptedPad pad([this] { watchTicks(); });
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  ASSERT_EQ(backend.screenWidth(), 1024);

  pad.waitMs(100);  // the backend has opened the pad
  // Start: down to "new game", A opens its page, A again starts the game.
  pad.tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "new game highlighted",
          [&] { return highlighted() == 0; });
  pad.tap(SDL_CONTROLLER_BUTTON_A, "its page", [&] { return menu.state().menuPage == 1; });
  pad.tap(SDL_CONTROLLER_BUTTON_A, "the game", [&] { return inGame(); });

  // A held stick turns every tick: five ticks held, five turns (one more or less at the ends).
  int heading = 0, ticksHeld = 0, heldTurns = 0, tappedTurns = 0;
  pad.when(
      "a tick", [&] { return ticks >= 2; }, [&] { heading = m.heading, ticks = 0; });
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  pad.when("five ticks held", [&] { return ticks >= 5; });
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.when(
      "two more ticks", [&] { return ticks >= 7; },
      [&] {
        heldTurns = turnsRight(heading, m.heading);
        heading = m.heading, ticks = 0;
      });
  // A quick press between two ticks turns once.
  pad.when(
      "a tick", [&] { return ticks >= 1; }, [&] { ticks = 0; });
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  pad.when(
      "two more ticks", [&] { return ticks >= 2; },
      [&] {
        ticksHeld = ticks;
        tappedTurns = turnsRight(heading, m.heading);
      });
  // Start pauses the game (no tick while paused) and goes on; on the menu it was Enter.
  int ticksPaused = -1;
  pad.tap(SDL_CONTROLLER_BUTTON_START, "paused", [&] { return game.paused(); });
  pad.when(
      "", [] { return true; }, [&] { ticks = 0; });
  pad.waitMs(350);  // three ticks and a half
  pad.when(
      "", [] { return true; }, [&] { ticksPaused = ticks; });
  pad.tap(SDL_CONTROLLER_BUTTON_START, "going on", [&] { return !game.paused(); });
  pad.when("a tick after going on", [&] { return ticks >= 1; });
  // B leaves the game.
  pad.tap(SDL_CONTROLLER_BUTTON_B, "back on the menu", [&] { return !inGame(); });

  // Settings: down held (repeating from wherever the highlight was) to its entry, A opens it.
  pad.tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "settings", [&] { return highlighted() == 1; });
  pad.tap(SDL_CONTROLLER_BUTTON_A, "its page", [&] { return menu.state().menuPage == 2; });
  // The pointer: from where the mouse was left, left of the difficulty line, a little to the
  // right with the right stick, then X there opens the difficulty prompt.
  pad.when(
      "the mouse left", [] { return true; },
      [] { SDL_WarpMouseInWindow(SDL_GetWindowFromID(1), kAreaX + 40, kAreaY + 106); });
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 20000);
  pad.waitMs(150);
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  int pointerX = 0;
  pad.when(
      "", [] { return true; }, [&] { SDL_GetMouseState(&pointerX, nullptr); });
  pad.button(SDL_CONTROLLER_BUTTON_X, true);
  pad.button(SDL_CONTROLLER_BUTTON_X, false);
  // In the prompt: up twice from the empty field is 2, "Lehká"; A answers.
  for (int i = 0; i < 2; ++i) {
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  }
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  pad.waitMs(50);

  play(pad);
  EXPECT_GE(heldTurns, 4);
  EXPECT_LE(heldTurns, 6);
  EXPECT_EQ(tappedTurns, -1) << "over " << ticksHeld << " ticks";
  EXPECT_EQ(ticksPaused, 0);
  EXPECT_GT(pointerX, kAreaX + 40) << "the pointer moved right";
  EXPECT_EQ(m.difficulty, "Lehká");
  EXPECT_FALSE(inGame());
  EXPECT_FALSE(rt.ended());
}

}  // namespace
}  // namespace platform
