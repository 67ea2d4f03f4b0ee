// @file The tick: turning, moving, collecting, zones on every fifth length, the keys.
#include <array>
#include <cmath>
#include <vector>

#include "game_fixture.h"
#include "platform/keys.h"
#include "platform/units.h"

namespace game::testing {
namespace {

namespace key = platform::key;

using TickTest = GameFixture;

TEST_F(TickTest, TypicalTickTurnsMovesCollectsAddsZoneAndPlacesNextBattery) {
  startClear();
  m.snakeLength = 5;
  for (int k = 1; k <= 5; ++k) m.segX[k] = 5000 - 300 * k, m.segY[k] = 5158;
  m.heading = 30;
  game.Picture1_KeyDown(key::Left, 0);
  // After the move the head's centre (5457.5, 5047.5) lies in this battery's square.
  m.batteryX = 5100;
  m.batteryY = 4700;
  m.batteryKind = 3;  // 1,2 V

  game.Timer1_Timer();

  EXPECT_EQ(m.heading, 60);
  EXPECT_EQ(m.headX, 5150);
  EXPECT_EQ(m.headY, 4740);
  EXPECT_DOUBLE_EQ(m.voltage, 1.2);
  EXPECT_EQ(m.zoneCount, 2);
  EXPECT_EQ(m.snakeLength, 6);
  EXPECT_EQ(backend.beeps(), 1);
  EXPECT_FALSE(m.gameOver);
  // The new zone was placed before the next battery: clear of the one just collected.
  EXPECT_FALSE(tooClose(m.zoneX[1], m.zoneY[1], {5100, 4700, 1500, 1230}));
  EXPECT_FALSE(tooClose(m.zoneX[1], m.zoneY[1], {m.headX, m.headY, 1230, 1230}));
}

struct StepCase {
  int heading, dx, dy;
};

TEST_F(TickTest, StatusPanelsShowTheLengthAndVoltageOfEachCollection) {
  // The length's and the voltage's places on the field.
  const platform::Rect panels[] = {{96, 544, 82, 55}, {616, 544, 112, 16}};
  using Status = std::array<std::vector<platform::Pixel>, std::size(panels)>;
  auto statusOf = [&](const platform::Canvas& c) {
    Status status;
    for (std::size_t p = 0; p < std::size(panels); ++p) {
      const platform::Rect& r = panels[p];
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) status[p].push_back(c.at(x, y));
    }
    return status;
  };
  // The panels as a step draws them for a given length and voltage.
  auto drawnFor = [&](int length, double volts) {
    startClear();
    m.snakeLength = length, m.voltage = volts;
    game.Advance(m.headX, m.headY);
    return statusOf(settledField());
  };
  const struct {
    int kind, length;
    double volts;
  } collections[] = {{3, 4, 1.2}, {2, 5, 5.7}, {0, 6, 14.7}};
  std::vector<Status> expected;
  for (const auto& c : collections) expected.push_back(drawnFor(c.length, c.volts));

  startClear();
  Status previous = statusOf(settledField());
  for (std::size_t i = 0; i < std::size(collections); ++i) {
    SCOPED_TRACE(i);
    batteryAhead();
    m.batteryKind = static_cast<std::int16_t>(collections[i].kind);
    m.zoneX[0] = 10400, m.zoneY[0] = 0;
    m.zoneCount = 1;
    game.Timer1_Timer();
    ASSERT_FALSE(m.gameOver);
    const Status shown = statusOf(settledField());
    // Both texts change with every battery, and to what a step draws for the new values.
    EXPECT_TRUE(shown[0] != previous[0]) << "stale length";
    EXPECT_TRUE(shown[1] != previous[1]) << "stale voltage";
    EXPECT_TRUE(shown == expected[i]) << "wrong length or voltage after a collection";
    previous = shown;
  }
}

TEST_F(TickTest, BatteryCollectedOnTheCrashingTickCountsInTheSummary) {
  // The summary's line as EndGame prints it for a given length and voltage: the pixels of its
  // opaque text box, found as what printing changed in the line's band.
  auto summaryLine = [&](auto end) {
    const platform::Label& line = game.form().label("Label7");
    const int top = platform::twipsToPixels(line.top());
    const int rows = platform::lineHeight(line.font());
    const platform::Canvas before = settledField();
    end();
    std::vector<std::pair<int, platform::Pixel>> drawn;
    const platform::Canvas& after = settledField();
    for (int y = top; y < top + rows; ++y)
      for (int x = 0; x < after.width(); ++x)
        if (after.at(x, y) != before.at(x, y))
          drawn.push_back({y * after.width() + x, after.at(x, y)});
    return drawn;
  };
  startClear();
  m.snakeLength = 4, m.voltage = 1.2;
  const auto expected = summaryLine([&] { game.EndGame(); });
  ASSERT_FALSE(expected.empty());

  // The head steps onto a 1,2 V battery that lies over a zone: collected, then crashed.
  startClear();
  batteryAhead();
  m.batteryKind = 3;
  m.zoneX[0] = 5000, m.zoneY[0] = 5000;
  const auto crashed = summaryLine([&] { game.Timer1_Timer(); });
  ASSERT_TRUE(m.gameOver);
  EXPECT_DOUBLE_EQ(m.voltage, 1.2);
  EXPECT_EQ(m.snakeLength, 4);
  EXPECT_EQ(crashed, expected) << "the summary does not count the last battery";
}

TEST_F(TickTest, StepVectorsForEveryHeading) {
  const StepCase cases[] = {{0, 300, 0},       {30, 260, -150},   {60, 150, -260}, {90, 0, -300},
                            {120, -150, -260}, {150, -260, -150}, {180, -300, 0},  {210, -260, 150},
                            {240, -150, 260},  {270, 0, 300},     {300, 150, 260}, {330, 260, 150},
                            {360, 300, 0}};
  startClear();
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.heading);
    m.headX = 5000, m.headY = 5000;
    m.heading = static_cast<std::int16_t>(c.heading);
    m.gameOver = false;
    game.Timer1_Timer();
    EXPECT_EQ(m.headX - 5000, c.dx);
    EXPECT_EQ(m.headY - 5000, c.dy);
  }
}

std::vector<int> headingsWhileHeld(GameScreen& game, Module1& m, int k, int ticks) {
  std::vector<int> seen;
  game.Picture1_KeyDown(k, 0);
  for (int i = 0; i < ticks; ++i) {
    game.Timer1_Timer();
    seen.push_back(m.heading);
  }
  return seen;
}

TEST_F(TickTest, HoldingLeftTurnsCounterClockwiseThrough360) {
  startClear();
  EXPECT_EQ(headingsWhileHeld(game, m, key::Left, 13),
            (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, 30}));
  EXPECT_FALSE(m.gameOver);
}

TEST_F(TickTest, HoldingRightTurnsClockwiseFromZeroAndFrom360) {
  startClear();
  EXPECT_EQ(headingsWhileHeld(game, m, key::Down, 3), (std::vector<int>{330, 300, 270}));
  game.Picture1_KeyUp(key::Down, 0);
  m.heading = 360;
  m.headX = 5000, m.headY = 5000;
  EXPECT_EQ(headingsWhileHeld(game, m, key::Right, 1), (std::vector<int>{330}));
}

struct KeyStep {
  bool down;
  int key;
  int turnKeyAfter;
};

TEST_F(TickTest, KeyTablesLastPressedWinsAndOtherReleaseLeavesTurn) {
  start();
  const KeyStep steps[] = {
      {true, key::Left, 1},   {true, key::Right, 2},  // the last pressed wins
      {false, key::Left, 2},                          // releasing the other direction: no change
      {false, key::Right, 0},                         // releasing the turning key stops the turn
      {true, key::Up, 1},     {false, key::Down, 1}, {false, key::Up, 0},
      {true, key::Down, 2},   {true, 65, 2},         {false, 65, 2},
  };
  for (const KeyStep& s : steps) {
    if (s.down) {
      game.Picture1_KeyDown(s.key, 0);
    } else {
      game.Picture1_KeyUp(s.key, 0);
    }
    EXPECT_EQ(m.turnKey, s.turnKeyAfter) << (s.down ? "down " : "up ") << s.key;
  }
}

TEST_F(TickTest, TapBetweenTicksTurnsOnceButHeldRepeatsDoNot) {
  startClear();
  game.Picture1_KeyDown(key::Left, 0);
  game.Picture1_KeyUp(key::Left, 0);
  game.Timer1_Timer();
  EXPECT_EQ(m.heading, 30);
  game.Timer1_Timer();
  EXPECT_EQ(m.heading, 30);

  // A held key's repeat after a tick, then a release before the next: no extra turn.
  game.Picture1_KeyDown(key::Right, 0);
  game.Timer1_Timer();
  EXPECT_EQ(m.heading, 0);
  game.Picture1_KeyDown(key::Right, 0);
  game.Picture1_KeyUp(key::Right, 0);
  game.Timer1_Timer();
  EXPECT_EQ(m.heading, 0);
}

struct CollectCase {
  const char* what;
  int batteryX, batteryY;
  bool collected;
};

// With a head side of 616 the centre is a whole number, so it can sit exactly on an edge.
TEST_F(TickTest, CollectionCountsTheSquaresEdges) {
  const CollectCase cases[] = {
      {"centre on the left edge", 5308, 4900, true},
      {"centre on the right edge", 4558, 4900, true},
      {"centre on the top edge", 5000, 5308, true},
      {"centre on the bottom edge", 5000, 4558, true},
      {"one twip left of the square", 5309, 4900, false},
      {"one twip below the square", 5000, 4557, false},
  };
  for (const CollectCase& c : cases) {
    SCOPED_TRACE(c.what);
    startClear();
    m.headSize = 616;
    m.headX = 5000 - 300, m.headY = 5000;  // moves to (5000, 5000), centre (5308, 5308)
    m.batteryX = c.batteryX, m.batteryY = c.batteryY;
    const int before = m.snakeLength;
    game.Timer1_Timer();
    EXPECT_EQ(m.snakeLength, before + (c.collected ? 1 : 0));
  }
}

TEST_F(TickTest, VoltageOfEachBatteryKindInEitherLocale) {
  const std::pair<int, double> kinds[] = {{0, 9},   {1, 1.5},  {2, 4.5},
                                          {3, 1.2}, {11, 1.5}, {15, 1.2}};
  for (char separator : {',', '.'}) {
    platform::setDecimalSeparator(separator);
    for (auto [kind, volts] : kinds) {
      SCOPED_TRACE(kind);
      startClear();
      batteryAhead();
      m.batteryKind = static_cast<std::int16_t>(kind);
      game.Timer1_Timer();
      EXPECT_DOUBLE_EQ(m.voltage, volts);
    }
  }
}

TEST_F(TickTest, ZoneComesWithTheCollectionAtEveryFifthLength) {
  const std::pair<int, int> cases[] = {{3, 0}, {4, 0}, {5, 1}, {6, 0}, {10, 1}, {15, 1}};
  for (auto [length, added] : cases) {
    SCOPED_TRACE(length);
    startClear();
    m.snakeLength = length;
    for (int k = 1; k <= length; ++k) m.segX[k] = 4700 - 300 * k, m.segY[k] = 5158;
    batteryAhead();
    game.Timer1_Timer();
    EXPECT_EQ(m.zoneCount, 1 + added);
    EXPECT_EQ(m.snakeLength, length + 1);
  }
}

TEST_F(TickTest, NoBeepOnCollectionWhenSilent) {
  m.soundMode = std::string(texts::settings::kSilent);
  startClear();
  batteryAhead();
  game.Timer1_Timer();
  EXPECT_EQ(m.snakeLength, 4);
  EXPECT_EQ(backend.beeps(), 0);
}

TEST_F(TickTest, EscapeLeavesAtOnceAndEnterOnlyAfterTheEnd) {
  start();
  game.Picture1_KeyDown(key::Enter, 0);
  EXPECT_TRUE(game.form().loaded());
  game.Picture1_KeyDown(key::Escape, 0);
  EXPECT_FALSE(game.form().loaded());
  EXPECT_FALSE(m.gameOver);
  EXPECT_EQ(backend.beeps(), 0);

  start();
  game.EndGame();
  game.Picture1_KeyDown(key::Enter, 0);
  EXPECT_FALSE(game.form().loaded());
}

TEST_F(TickTest, TimerDrivesTheGameAtTheDifficultysInterval) {
  const std::pair<std::string_view, int> cases[] = {
      {texts::settings::kEasiest, 300},
      {texts::settings::kEasy, 200},
      {texts::settings::kNormal, 100},
      {texts::settings::kHard, 70},
      // Compared exactly: a lower-case name is no difficulty and keeps the design's 100 ms
      // (compared ignoring case it would give Obtížná's 70).
      {"obtížná", 100},
  };
  for (auto [difficulty, interval] : cases) {
    SCOPED_TRACE(difficulty);
    m.difficulty = std::string(difficulty);
    startClear();
    EXPECT_EQ(game.form().timer("Timer1").interval(), interval);
    EXPECT_TRUE(game.form().timer("Timer1").enabled());
    rt.runFor(interval * 3 + interval / 2);
    EXPECT_EQ(m.headX, 5000 + 900);
  }
}

}  // namespace
}  // namespace game::testing
