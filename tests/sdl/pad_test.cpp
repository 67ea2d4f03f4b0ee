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

// A wait that only a fault outlasts.
constexpr std::int64_t kGiveUpMs = 10000;

bool isKey(const Event& e) { return e.type == Down || e.type == Up; }

class PadTest : public ::testing::Test {
 protected:
  PadTest() { drain(); }

  // Every event the backend gives within ms: for what must not come.
  std::vector<Event> during(std::int64_t ms) {
    std::vector<Event> got;
    const std::int64_t end = backend.nowMs() + ms;
    Event e;
    for (std::int64_t left = ms; left >= 0; left = end - backend.nowMs()) {
      if (backend.waitEvent(e, left)) got.push_back(e);
    }
    return got;
  }
  // Every event the backend gives until SDL has read the pad twice more: by then all that the
  // pad's state makes has come, however busy the machine.
  std::vector<Event> settled(const VirtualPad& pad) {
    std::vector<Event> got;
    const int until = pad.reads() + 2;
    const std::int64_t giveUp = backend.nowMs() + kGiveUpMs;
    Event e;
    while (pad.reads() < until && backend.nowMs() < giveUp) {
      if (backend.waitEvent(e, 10)) got.push_back(e);
    }
    while (backend.waitEvent(e, 0)) got.push_back(e);
    return got;
  }
  // The events that come until count of them pass `wanted` (or a fault outlasts the wait).
  template <typename Wanted>
  std::vector<Event> until(std::size_t count, Wanted wanted) {
    std::vector<Event> got;
    const std::int64_t giveUp = backend.nowMs() + kGiveUpMs;
    Event e;
    for (std::size_t n = 0; n < count && backend.nowMs() < giveUp;) {
      if (!backend.waitEvent(e, 10)) continue;
      got.push_back(e);
      if (wanted(e)) ++n;
    }
    return got;
  }
  // The presses and releases among events (repeats are judged by their own test).
  static std::vector<Key> keysOf(const std::vector<Event>& events) {
    std::vector<Key> got;
    for (const Event& e : events) {
      if (!isKey(e) || e.repeat) continue;
      EXPECT_TRUE(e.fromPad);
      got.push_back({e.type, e.key});
    }
    return got;
  }
  std::vector<Key> keys(const VirtualPad& pad) { return keysOf(settled(pad)); }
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
    EXPECT_EQ(keys(pad), (std::vector<Key>{{Down, c.key}}));
    pad.button(c.button, false);
    EXPECT_EQ(keys(pad), (std::vector<Key>{{Up, c.key}}));
  }
  // Keys nobody asked for: the shoulder buttons and triggers mean nothing.
  pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  EXPECT_EQ(keys(pad), std::vector<Key>{});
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
    EXPECT_EQ(keys(pad), s.keys);
  }
}

TEST_F(PadTest, AKeyHeldBySeveralSourcesGoesDownWithTheFirstAndUpWithTheLast) {
  VirtualPad one, two;
  ASSERT_TRUE(one.plugged() && two.plugged()) << SDL_GetError();
  drain();
  one.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(keys(one), (std::vector<Key>{{Down, key::Right}}));
  one.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  two.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(keys(one), std::vector<Key>{});
  one.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  one.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(keys(one), std::vector<Key>{});
  two.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(keys(one), (std::vector<Key>{{Up, key::Right}}));
}

TEST_F(PadTest, AHeldDirectionRepeatsAfterADelayUntilLetGo) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  drain();
  const std::int64_t pressed = backend.nowMs();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  // Three repeats waited for: each comes no sooner than the delay and its share of the rate (a
  // busy machine delays them, never hurries them).
  int presses = 0, repeats = 0;
  for (const Event& e : until(3, [](const Event& e) { return e.repeat; })) {
    if (!isKey(e)) continue;
    ASSERT_EQ(e.type, Down);
    EXPECT_EQ(e.key, key::Up);
    EXPECT_TRUE(e.fromPad);
    if (!e.repeat) {
      ++presses;
      continue;
    }
    EXPECT_GE(backend.nowMs() - pressed, sdl::kRepeatDelayMs + repeats * sdl::kRepeatEveryMs);
    ++repeats;
  }
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(repeats, 3);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_EQ(keys(pad), (std::vector<Key>{{Up, key::Up}}));
  for (const Event& e : during(sdl::kRepeatDelayMs + sdl::kRepeatEveryMs)) {
    EXPECT_FALSE(isKey(e)) << "a key after the release";
  }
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
    EXPECT_EQ(keys(pad), (std::vector<Key>{{Down, key::Left}}));
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(keys(pad), (std::vector<Key>{{Down, key::Enter}}));
    pad.unplug();
    std::vector<Key> released = keysOf(until(2, isKey));
    for (const Event& e : during(sdl::kRepeatDelayMs + 100)) {
      EXPECT_FALSE(isKey(e)) << "a key after the pad went";  // no repeat either
    }
    std::sort(released.begin(), released.end(), [](Key a, Key b) { return a.key < b.key; });
    EXPECT_EQ(released, (std::vector<Key>{{Up, key::Enter}, {Up, key::Left}}));
  }
  {
    SCOPED_TRACE("focus lost");
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    drain();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(keys(pad), (std::vector<Key>{{Down, key::Left}}));
    focusLost();
    // The run time lets go of its keys on focus loss: the pad adds no repeat and no release.
    for (const Event& e : during(sdl::kRepeatDelayMs + 100)) {
      EXPECT_FALSE(isKey(e)) << "a key after the focus went";
    }
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    EXPECT_EQ(keys(pad), std::vector<Key>{});
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);  // pressed anew, it counts again
    EXPECT_EQ(keys(pad), (std::vector<Key>{{Down, key::Left}}));
  }
}

TEST_F(PadTest, TheRightStickMovesThePointerWithinTheScreenAndXClicksThere) {
  VirtualPad pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  drain();
  // Start from a known place: the real mouse's.
  SDL_WarpMouseInWindow(SDL_GetWindowFromID(1), 400, 300);
  drain();
  const auto isMove = [](const Event& e) { return e.type == Event::Type::MouseMove; };
  const auto moves = [&](const std::vector<Event>& events) {
    std::vector<Event> got;
    std::copy_if(events.begin(), events.end(), std::back_inserter(got), isMove);
    return got;
  };
  // Full right until the pointer has gone some way. A step of the pointer covers the time since
  // the last, at least kPointerStepMs: at full tilt no step is as short as the slowest speed's
  // longest (its speed for the longest time a step counts).
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  const int shortestFast = static_cast<int>(sdl::kPointerFastest * sdl::kPointerStepMs / 1000);
  Event right;
  right.x = 400;
  const std::int64_t giveUp = backend.nowMs() + kGiveUpMs;
  while (right.x <= 400 + 100 && backend.nowMs() < giveUp) {
    for (const Event& e : moves(settled(pad))) {
      EXPECT_GE(e.x - right.x, shortestFast) << "a step slower than full tilt";
      EXPECT_EQ(e.y, 300);
      right = e;
    }
  }
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  ASSERT_GT(right.x, 400 + 100);
  settled(pad);  // the step under way as the stick came to rest
  EXPECT_EQ(moves(during(100)).size(), 0u) << "moved after the stick rested";

  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, -32767);  // up, far past the top
  const std::vector<Event> up = until(1, [](const Event& e) {
    return e.type == Event::Type::MouseMove && e.y == 0;
  });
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
  ASSERT_FALSE(up.empty());
  const Event top = up.back();
  EXPECT_EQ(top.y, 0);
  EXPECT_EQ(top.x, right.x);
  settled(pad);
  EXPECT_EQ(moves(during(100)).size(), 0u) << "pressed on past the top";

  std::vector<Event> clicks;
  for (bool down : {true, false}) {
    pad.button(SDL_CONTROLLER_BUTTON_X, down);
    for (const Event& e : settled(pad)) {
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
