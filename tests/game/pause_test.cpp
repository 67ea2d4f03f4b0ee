// @file The pause: its keys, the pad's Start, a lost focus and a tap; the clock stopped and
// started afresh, keys held through it, and what still works while paused.
#include <functional>

#include "game_fixture.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "platform/units.h"
#include "screens/catalogue.h"

namespace game::testing {
namespace {

namespace key = platform::key;

constexpr int kTick = 100;  // Normální
constexpr int kStep = 300;  // twips the head moves right in a tick
constexpr int kKeyP = 'P';

class PauseTest : public GameFixture {
 protected:
  // Runs the loop for ms and says how many steps the head moved right meanwhile.
  int stepsIn(int ms) {
    const int before = m.headX;
    rt.runFor(ms);
    return (m.headX - before) / kStep;
  }
  void press(int k) {
    backend.keyDown(k);
    backend.keyUp(k);
  }
};

TEST_F(PauseTest, EachWayToPauseStopsTheClockAndEachWayOnGivesAFullIntervalToTheNextTick) {
  struct Way {
    const char* what;
    std::function<void()> stop, goOn;
  };
  const Way ways[] = {
      {"P, P", [&] { press(kKeyP); }, [&] { press(kKeyP); }},
      {"Pause, P", [&] { press(key::Pause); }, [&] { press(kKeyP); }},
      {"the pad's Start twice", [&] { backend.padStart(); }, [&] { backend.padStart(); }},
      {"the window loses the keyboard, Pause", [&] { backend.focusLost(); },
       [&] { press(key::Pause); }},
      {"P, a tap on the field", [&] { press(kKeyP); },
       [&] {
         const platform::Rect f = field().formPixelRect();
         backend.fingerDown(1, f.x + 100, f.y + 100);
         backend.fingerUp(1, f.x + 100, f.y + 100);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    startClear();
    EXPECT_EQ(stepsIn(kTick * 2 + kTick / 2), 2);
    way.stop();
    rt.pump();
    EXPECT_TRUE(game.paused());
    m.batteryX = m.headX + kStep;  // a tick now would collect it, and beep
    m.batteryY = m.headY;
    const int beeps = backend.beeps();
    EXPECT_EQ(stepsIn(kTick * 20), 0);
    EXPECT_EQ(backend.beeps(), beeps);
    EXPECT_TRUE(game.paused()) << "coming back is not going on";

    way.goOn();
    rt.pump();
    EXPECT_FALSE(game.paused());
    EXPECT_EQ(stepsIn(kTick - 1), 0);
    EXPECT_EQ(stepsIn(1), 1) << "the first tick a full interval on";
    EXPECT_EQ(backend.beeps(), beeps + 1);
    EXPECT_EQ(stepsIn(kTick * 3), 3) << "then the beat, none lost or doubled";
  }
}

TEST_F(PauseTest, WhilePausedEscapeLeavesAndEnterArrowsAndALostFocusChangeNothing) {
  startClear();
  for (int k : {kKeyP, key::Enter, key::Left, key::Right}) press(k);
  backend.focusLost();
  rt.runFor(kTick * 5);
  EXPECT_TRUE(game.paused());
  EXPECT_TRUE(game.form().loaded());
  EXPECT_EQ(m.turnKey, 0);
  backend.keyDown(key::Escape);
  rt.pump();
  EXPECT_FALSE(game.form().loaded());
}

TEST_F(PauseTest, AKeyHeldThroughThePauseTurnsNothingUntilPressedAgain) {
  startClear();
  backend.keyDown(key::Left);
  rt.runFor(kTick);
  EXPECT_EQ(m.heading, 30);
  press(kKeyP);
  backend.keyDown(key::Left, true);  // the keyboard repeats the held arrow through the pause
  press(kKeyP);
  backend.keyDown(key::Left, true);
  rt.runFor(kTick * 2);
  EXPECT_EQ(m.heading, 30);
  backend.keyUp(key::Left);
  backend.keyDown(key::Left);
  rt.runFor(kTick);
  EXPECT_EQ(m.heading, 60);
}

TEST_F(PauseTest, HeldPRepeatsNothingAndAfterTheEndPPauseAndStartAreNoPause) {
  startClear();
  backend.keyDown(kKeyP);
  backend.keyDown(kKeyP, true);
  backend.keyDown(kKeyP, true);
  rt.pump();
  EXPECT_TRUE(game.paused());

  startClear();
  game.EndGame();
  backend.keyDown(kKeyP);
  backend.keyDown(key::Pause);
  backend.focusLost();
  rt.pump();
  EXPECT_FALSE(game.paused());
  EXPECT_TRUE(game.form().loaded());
  backend.padStart();  // Enter, which leaves the ended game
  rt.pump();
  EXPECT_FALSE(game.form().loaded());
}

TEST_F(PauseTest, TheFieldShowsThePauseInTheEndTextsPlaceUntilTheNextTick) {
  startClear();
  // The heading's place, which the snake, low on the field and heading right, never crosses.
  const platform::Label& title = game.form().label("Label6");
  auto shown = [&] {
    platform::Canvas part(platform::twipsToPixels(title.width()),
                          platform::twipsToPixels(title.height()), 0);
    part.blit(settledField(), -platform::twipsToPixels(title.left()),
              -platform::twipsToPixels(title.top()));
    return part;
  };
  const platform::Canvas playing = shown();
  press(kKeyP);
  rt.runFor(kTick * 3);
  EXPECT_NE(shown(), playing);
  press(kKeyP);
  rt.runFor(kTick);
  EXPECT_EQ(shown(), playing);
}

TEST_F(PauseTest, TheTapsLineShowsOnlyWithATouchScreenAndWithoutItTheWayOnClosesUpUnderTheHeading) {
  auto paused = [&](bool touchScreen) {
    backend.setTouchScreen(touchScreen);
    startClear();
    press(kKeyP);
    rt.pump();
    return settledField();
  };
  const platform::Canvas withTouch = paused(true);
  const platform::Canvas without = paused(false);
  // Where the tap's line and the way on start, and the way on's box as the field's font last
  // printed it; the snake runs far below these rows.
  using platform::twipsToPixels;
  const platform::Label& tap = game.form().label("Label7");
  const platform::Label& way = game.form().label("Label8");
  const int tapX = twipsToPixels(tap.left()), tapY = twipsToPixels(tap.top());
  const int wayX = twipsToPixels(way.left()), wayY = twipsToPixels(way.top());
  const int w = platform::textWidth(field().Font, texts::game::kPausedHow);
  const int h = platform::lineHeight(field().Font);
  const platform::Canvas& background = platform::pixelsOf(screens::picFieldBackground);
  auto part = [](const platform::Canvas& from, int x, int y, int width, int height) {
    platform::Canvas out(width, height, 0);
    out.blit(from, -x, -y);
    return out;
  };

  // Left of where the way on starts only the tap's line is printed.
  const int left = wayX - tapX;
  EXPECT_NE(part(withTouch, tapX, tapY, left, h), part(background, tapX, tapY, left, h));
  EXPECT_EQ(part(without, tapX, tapY, left, h), part(background, tapX, tapY, left, h));
  // Without it the way on stands a line higher, as it is, and nothing is left below it.
  EXPECT_EQ(part(without, wayX, tapY, w, h), part(withTouch, wayX, wayY, w, h));
  const int below = wayY - tapY;
  EXPECT_EQ(part(without, wayX, tapY + h, w, below), part(background, wayX, tapY + h, w, below));
}

}  // namespace
}  // namespace game::testing
