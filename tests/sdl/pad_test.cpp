// @file Gamepads through the real SdlBackend on SDL's dummy drivers: a virtual game controller
// whose buttons and sticks the tests set, read back as the run time's keys, repeats and clicks.
#include "platform/sdl_shared/pad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "sdl/support.h"
#include "sdl/virtual_pad.h"

namespace platform {

// Readable failures: "KeyDown 39 pad" rather than bytes.
void PrintTo(const Event& e, std::ostream* os) {
  static const char* kNames[] = {"KeyDown",   "KeyUp",      "Text",     "MouseMove",
                                 "MouseDown", "MouseUp",    "FingerDown", "FingerMove",
                                 "FingerUp",  "FocusLost",  "Expose",   "Quit"};
  static_assert(std::size(kNames) == static_cast<std::size_t>(Event::Type::Quit) + 1);
  *os << kNames[static_cast<int>(e.type)] << ' ' << e.key << (e.repeat ? " repeat" : "")
      << (e.fromPad ? " pad" : "") << " @" << e.x << ',' << e.y;
}

namespace {

using sdl::ScopedEnv;

// A key event as the pads send it.
struct Key {
  Event::Type type;
  int key;
  bool operator==(const Key&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Key& k) {
  return os << (k.type == Event::Type::KeyDown ? "down " : "up ") << k.key;
}
const auto Down = Event::Type::KeyDown;
const auto Up = Event::Type::KeyUp;

using sdl::VirtualPad;

class PadTest : public ::testing::Test {
 protected:
  PadTest() { drain(); }

  // Every event the backend gives within ms.
  std::vector<Event> during(std::int64_t ms) {
    std::vector<Event> got;
    const std::int64_t end = backend.nowMs() + ms;
    Event e;
    for (std::int64_t left = ms; left >= 0; left = end - backend.nowMs()) {
      if (backend.waitEvent(e, left)) got.push_back(e);
    }
    return got;
  }
  // The key events among what comes within a short while (the pads are read as SDL pumps).
  std::vector<Key> keys(std::int64_t ms = 40) {
    std::vector<Key> got;
    for (const Event& e : during(ms)) {
      if (e.type != Down && e.type != Up) continue;
      EXPECT_TRUE(e.fromPad);
      EXPECT_FALSE(e.repeat) << "a repeat this soon";
      got.push_back({e.type, e.key});
    }
    return got;
  }
  void drain() { during(40); }

  ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  // The dummy driver's window never has the keyboard focus, without which SDL drops pad input.
  ScopedEnv background_{"SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1"};
  SdlBackend backend{sdl::kPictureWidth, sdl::kPictureHeight};
};

TEST_F(PadTest, DirectionsAreArrowsAThenStartEnterBAndBackEscape) {
  struct Case {
    SDL_GameControllerButton button;
    int key;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, key::Left},   {SDL_CONTROLLER_BUTTON_DPAD_UP, key::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, key::Right}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, key::Down},
      {SDL_CONTROLLER_BUTTON_A, key::Enter},          {SDL_CONTROLLER_BUTTON_START, key::Enter},
      {SDL_CONTROLLER_BUTTON_B, key::Escape},         {SDL_CONTROLLER_BUTTON_BACK, key::Escape},
  };
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  drain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    pad.button(c.button, true);
    EXPECT_EQ(keys(), (std::vector<Key>{{Down, c.key}}));
    pad.button(c.button, false);
    EXPECT_EQ(keys(), (std::vector<Key>{{Up, c.key}}));
  }
  // Keys nobody asked for: the shoulder buttons and triggers mean nothing.
  pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  EXPECT_EQ(keys(), std::vector<Key>{});
}

TEST_F(PadTest, TheLeftStickTakesOneDirectionPastItsDeadZoneAndKeepsItAcrossTheEdge) {
  struct Step {
    int x, y;
    std::vector<Key> keys;
  };
  const Step steps[] = {
      {sdl::kStickPress - 1, 0, {}},                          // the dead zone
      {sdl::kStickPress, 0, {{Down, key::Right}}},            // past it
      {sdl::kStickRelease, 0, {}},                            // back near the edge: still held
      {sdl::kStickRelease - 1, 0, {{Up, key::Right}}},        // let go
      {-20000, 0, {{Down, key::Left}}},                       // the other way
      {-20000, 22000, {}},                                    // a diagonal keeps what it holds
      {-20000, 25000, {{Up, key::Left}, {Down, key::Down}}},  // until one axis clearly wins
      {0, -30000, {{Up, key::Down}, {Down, key::Up}}},        // straight across
      {0, 0, {{Up, key::Up}}},
  };
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  drain();
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, s.x);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, s.y);
    EXPECT_EQ(keys(), s.keys);
  }
}

TEST_F(PadTest, AKeyHeldBySeveralSourcesGoesDownWithTheFirstAndUpWithTheLast) {
  VirtualPad one, two;
  ASSERT_TRUE(one.plugged() && two.plugged()) << SDL_GetError();
  drain();
  one.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(keys(), (std::vector<Key>{{Down, key::Right}}));
  one.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  two.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(keys(), std::vector<Key>{});
  one.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  one.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(keys(), std::vector<Key>{});
  two.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(keys(), (std::vector<Key>{{Up, key::Right}}));
}

TEST_F(PadTest, AHeldDirectionRepeatsAfterADelayUntilLetGo) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  drain();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  const std::int64_t held = sdl::kRepeatDelayMs + 3 * sdl::kRepeatEveryMs + 50;
  int presses = 0, repeats = 0;
  for (const Event& e : during(held)) {
    ASSERT_EQ(e.type, Down);
    EXPECT_EQ(e.key, key::Up);
    EXPECT_TRUE(e.fromPad);
    (e.repeat ? repeats : presses)++;
  }
  EXPECT_EQ(presses, 1);
  EXPECT_GE(repeats, 2);  // the delay, then the rate (a loaded machine may lose one)
  EXPECT_LE(repeats, 4);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_EQ(keys(sdl::kRepeatDelayMs + sdl::kRepeatEveryMs), (std::vector<Key>{{Up, key::Up}}));
}

TEST_F(PadTest, UnpluggedOrOutOfFocusThePadLetsGoOnce) {
  auto focusLost = [] {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
  };
  {
    SCOPED_TRACE("unplugged");
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    drain();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(keys(), (std::vector<Key>{{Down, key::Left}}));
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(keys(), (std::vector<Key>{{Down, key::Enter}}));
    pad.unplug();
    std::vector<Key> released = keys(sdl::kRepeatDelayMs + 100);  // no repeat either
    std::sort(released.begin(), released.end(), [](Key a, Key b) { return a.key < b.key; });
    EXPECT_EQ(released, (std::vector<Key>{{Up, key::Enter}, {Up, key::Left}}));
  }
  {
    SCOPED_TRACE("focus lost");
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    drain();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(keys(), (std::vector<Key>{{Down, key::Left}}));
    focusLost();
    // The run time lets go of its keys on focus loss: the pad adds no repeat and no release.
    EXPECT_EQ(keys(sdl::kRepeatDelayMs + 100), std::vector<Key>{});
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(keys(), std::vector<Key>{});
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);  // pressed anew, it counts again
    EXPECT_EQ(keys(), (std::vector<Key>{{Down, key::Left}}));
  }
}

TEST_F(PadTest, TheRightStickMovesThePointerWithinTheScreenAndXClicksThere) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  drain();
  // Start from a known place: the real mouse's.
  SDL_WarpMouseInWindow(SDL_GetWindowFromID(1), 400, 300);
  drain();
  auto lastMove = [](const std::vector<Event>& events) {
    Event last;
    for (const Event& e : events) {
      if (e.type == Event::Type::MouseMove) last = e;
    }
    return last;
  };
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // full right for a fifth of a second
  const Event right = lastMove(during(200));
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  EXPECT_EQ(right.type, Event::Type::MouseMove);
  EXPECT_GT(right.x, 400 + 100);  // near the fastest speed, not the slowest
  EXPECT_EQ(right.y, 300);
  EXPECT_EQ(lastMove(during(100)).type, Event::Type::Expose) << "moved after the stick rested";

  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, -32767);  // up, far past the top
  const Event top = lastMove(during(800));
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
  EXPECT_EQ(top.y, 0);
  EXPECT_EQ(top.x, right.x);

  std::vector<Event> clicks;
  for (bool down : {true, false}) {
    pad.button(SDL_CONTROLLER_BUTTON_X, down);
    for (const Event& e : during(40)) {
      if (e.type == Event::Type::MouseDown || e.type == Event::Type::MouseUp) clicks.push_back(e);
    }
  }
  ASSERT_EQ(clicks.size(), 2u);
  for (const Event& e : clicks) {
    EXPECT_EQ(e.button, button::Left);
    EXPECT_EQ(e.x, right.x);
    EXPECT_EQ(e.y, 0);
  }
  EXPECT_EQ(clicks[0].type, Event::Type::MouseDown);
}

// The page starts and stops looking for pads (the browser reads them on a thread of its own
// while anything looks): nothing is opened before start, and stop lets go of what was held.
TEST_F(PadTest, PadsStartedLaterOpenWhatIsPluggedAndStoppedLetGo) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  drain();
  sdl::Pads later(sdl::kPictureWidth, sdl::kPictureHeight, nullptr, false);
  EXPECT_FALSE(later.started());
  EXPECT_FALSE(later.anyOpen());
  later.start();
  ASSERT_TRUE(later.anyOpen());
  auto next = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) later.take(e, backend.nowMs());
    Event out;
    return later.next(out) ? std::vector<Key>{{out.type, out.key}} : std::vector<Key>{};
  };
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  SDL_GameControllerUpdate();
  EXPECT_EQ(next(), (std::vector<Key>{{Down, key::Enter}}));
  later.stop();
  EXPECT_FALSE(later.started());
  EXPECT_FALSE(later.anyOpen());
  EXPECT_EQ(next(), (std::vector<Key>{{Up, key::Enter}}));
  later.start();  // and again
  EXPECT_TRUE(later.anyOpen());
}

}  // namespace
}  // namespace platform
