// @file Battery and zone placement: margins, touching squares, stale entries, full fields, limits.
#include <set>
#include <utility>

#include "game_fixture.h"

namespace game::testing {
namespace {

using PlacementTest = GameFixture;

bool batteryOverSegment(const Module1& m, int k) {
  return m.segX[k] < m.batteryX + 750 && m.batteryX < m.segX[k] + 300 &&
         m.segY[k] < m.batteryY + 750 && m.batteryY < m.segY[k] + 300;
}

// Lays `count` segments out on a grid of the given pitch starting at (first, first).
int layGrid(Module1& m, int first, int pitch, int columns, int rows) {
  int k = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      ++k;
      m.segX[k] = first + pitch * c;
      m.segY[k] = first + pitch * r;
    }
  }
  return k;
}

TEST_F(PlacementTest, BatteryTouchingSegmentsAlongTheirEdgesIsAccepted) {
  start();
  m.zoneCount = 0;
  // Segments 1050 apart leave single free corridors between neighbours, where the battery's
  // square touches them: only strict comparisons let it in there.
  m.snakeLength = layGrid(m, 749, 1050, 11, 6);
  const int length = m.snakeLength;
  game.NewBattery();
  EXPECT_TRUE((m.batteryX - 1049) % 1050 == 0 || (m.batteryY - 1049) % 1050 == 0)
      << m.batteryX << "," << m.batteryY;
  for (int k = 1; k <= length; ++k) ASSERT_FALSE(batteryOverSegment(m, k)) << k;
  EXPECT_EQ(m.snakeLength, length + 1);
}

TEST_F(PlacementTest, BatteryTouchingZonesAlongTheirWidenedSquaresIsAccepted) {
  start();
  m.snakeLength = 0;
  // A battery's corner is rejected from 1499 left of a zone's to 1229 right of it; zones 2730
  // apart leave single free corridors at exactly those margins, so the sizes NewBattery passes
  // decide where the battery goes. A row below the range shuts its bottom strip.
  int k = 0;
  for (int y = 1499; y <= 5999 + 1230; y += 2730) {
    for (int x = 1499; x <= 10499; x += 2730) m.zoneX[k] = x, m.zoneY[k] = y, ++k;
  }
  m.zoneCount = static_cast<std::int16_t>(k);
  game.NewBattery();
  const int bx = m.batteryX, by = m.batteryY;
  EXPECT_TRUE((bx - 1499 - 1230) % 2730 == 0 || (by - 1499 - 1230) % 2730 == 0) << bx << "," << by;
  for (int i = 0; i < k; ++i) {
    ASSERT_FALSE(tooClose(bx, by, {m.zoneX[i], m.zoneY[i], 1230, 1500})) << i;
  }
}

TEST_F(PlacementTest, NewZoneComesBeforeTheNextBatteryWhichKeepsClearOfIt) {
  // A collection at the fifth length adds a zone first, clear of the battery just collected,
  // and then the next battery, clear of that zone.
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    backend.setSeed(seed);
    startClear();
    m.snakeLength = 5;
    for (int k = 1; k <= 5; ++k) m.segX[k] = 4700 - 300 * k, m.segY[k] = 5158;
    batteryAhead();
    game.Timer1_Timer();
    ASSERT_EQ(m.zoneCount, 2);
    EXPECT_FALSE(tooClose(m.zoneX[1], m.zoneY[1], {5000, 5000, 1500, 1230}));
    EXPECT_FALSE(tooClose(m.batteryX, m.batteryY, {m.zoneX[1], m.zoneY[1], 1230, 1500}));
  }
}

// Twelve zones leave no corner clear of their margins; three rows of body cross the field.
TEST_F(PlacementTest, ZonesCrowdingTheFieldNeverPutTheBatteryOnTheBody) {
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    backend.setSeed(seed);
    start();
    int z = 0;
    for (int y = 1400; y <= 6800; y += 2700) {
      for (int x = 1400; x <= 9500; x += 2700) m.zoneX[z] = x, m.zoneY[z] = y, ++z;
    }
    m.zoneCount = static_cast<std::int16_t>(z);
    int k = 0;
    for (int y : {500, 2500, 4500}) {
      for (int x = 0; x <= 10500; x += 300) ++k, m.segX[k] = x, m.segY[k] = y;
    }
    m.snakeLength = k;
    game.NewBattery();
    for (int i = 1; i <= k; ++i) ASSERT_FALSE(batteryOverSegment(m, i)) << "segment " << i;
    EXPECT_EQ(m.snakeLength, k + 1);
  }
}

// No place keeps clear of the body: the battery lies on it wherever it goes, and the last random
// draw stands, so it turns up anywhere in its range rather than in one fixed place.
TEST_F(PlacementTest, BodyOverEveryPlaceLeavesTheBatteryAtARandomDraw) {
  std::set<std::pair<int, int>> places;
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    backend.setSeed(seed);
    start();
    m.zoneCount = 1;
    m.snakeLength = layGrid(m, 749, 1049, 11, 6);
    const int length = m.snakeLength;
    game.NewBattery();
    EXPECT_EQ(m.snakeLength, length + 1);
    EXPECT_GE(m.batteryX, 0);
    EXPECT_LE(m.batteryX, 10499);
    EXPECT_GE(m.batteryY, 0);
    EXPECT_LE(m.batteryY, 5999);
    EXPECT_GE(m.batteryKind, 0);
    EXPECT_LE(m.batteryKind, 15);
    places.emplace(m.batteryX, m.batteryY);
  }
  EXPECT_EQ(places.size(), 5u);
}

TEST_F(PlacementTest, BatteryKeepsClearOfZonesInPlayButNotOfStaleOnes) {
  start();
  m.snakeLength = 0;
  m.zoneCount = 2;
  m.zoneX[0] = 3000, m.zoneY[0] = 3000;
  m.zoneX[1] = 7000, m.zoneY[1] = 1000;
  m.zoneX[2] = 5000, m.zoneY[2] = 4000;  // an earlier game's, beyond zoneCount
  int nearStale = 0;
  for (int i = 0; i < 300; ++i) {
    game.NewBattery();
    for (int z = 0; z < 2; ++z) {
      ASSERT_FALSE(tooClose(m.batteryX, m.batteryY, {m.zoneX[z], m.zoneY[z], 1230, 1500}))
          << "zone " << z << " at draw " << i;
    }
    if (tooClose(m.batteryX, m.batteryY, {m.zoneX[2], m.zoneY[2], 1230, 1500})) ++nearStale;
  }
  // About one battery in eight falls where the stale zone's margin would have kept it away.
  EXPECT_GT(nearStale, 0);
}

TEST_F(PlacementTest, StaleBodyEntriesAtTheStartAreAvoidedLikeLiveOnes) {
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    backend.setSeed(seed);
    m.segX[1] = 2000, m.segY[1] = 2000;
    m.segX[2] = 6000, m.segY[2] = 4000;
    // Zones left over from an earlier game are not in play when the first battery is placed.
    m.zoneCount = 101;
    start();
    // The first step has laid the body out since; the check is against the stale squares.
    const Module1 stale = [&] {
      Module1 s = m;
      s.segX[1] = 2000, s.segY[1] = 2000;
      s.segX[2] = 6000, s.segY[2] = 4000;
      return s;
    }();
    ASSERT_FALSE(batteryOverSegment(stale, 1)) << seed;
    ASSERT_FALSE(batteryOverSegment(stale, 2)) << seed;
  }
}

// A body over the whole field leaves no place that keeps a zone's margin from every segment.
TEST_F(PlacementTest, ACrowdedFieldNeverPutsTheNewZoneOnTheHead) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    backend.setSeed(seed);
    startClear();
    m.snakeLength = layGrid(m, 0, 1800, 7, 4);
    m.headX = 5000, m.headY = 3000;
    m.batteryX = 5000, m.batteryY = 3000;
    m.zoneCount = 2;
    game.NewZone();
    ASSERT_EQ(m.zoneCount, 2);
    EXPECT_FALSE(tooClose(m.zoneX[1], m.zoneY[1], {m.headX, m.headY, 1230, 1230}));
    EXPECT_FALSE(tooClose(m.zoneX[1], m.zoneY[1], {m.batteryX, m.batteryY, 1500, 1230}));
    EXPECT_LE(m.zoneX[1], 10499);
    EXPECT_LE(m.zoneY[1], 5999);
  }
}

TEST_F(PlacementTest, NoNewZoneWhenNotEvenTheHeadsMarginLeavesRoom) {
  startClear();
  m.headSize = 6000;  // its widened square covers every corner a zone may take
  m.zoneCount = 2;
  m.zoneX[1] = 777, m.zoneY[1] = 888;
  game.NewZone();
  EXPECT_EQ(m.zoneCount, 1);
  EXPECT_EQ(m.zoneX[1], 777);
  EXPECT_EQ(m.zoneY[1], 888);
}

TEST_F(PlacementTest, ZoneTouchingTheWidenedSquaresIsAccepted) {
  start();
  // Zones are rejected for corners from 1229 left of a segment to 599 right of it; segments
  // 1830 apart leave single free corridors exactly at those margins.
  m.snakeLength = layGrid(m, 1229, 1830, 6, 4);
  m.headX = 10400, m.headY = 5900;
  m.batteryX = 10400, m.batteryY = 100;
  m.zoneCount = 2;
  game.NewZone();
  const int zx = m.zoneX[1], zy = m.zoneY[1];
  EXPECT_TRUE((zx - 1829) % 1830 == 0 || (zy - 1829) % 1830 == 0) << zx << "," << zy;
  for (int k = 1; k <= m.snakeLength; ++k) {
    ASSERT_FALSE(tooClose(zx, zy, {m.segX[k], m.segY[k], 600, 1230})) << k;
  }
  EXPECT_FALSE(tooClose(zx, zy, {m.headX, m.headY, 1230, 1230}));
  EXPECT_FALSE(tooClose(zx, zy, {m.batteryX, m.batteryY, 1500, 1230}));
}

TEST_F(PlacementTest, WidenedSquareMargins) {
  struct Case {
    const char* what;
    int x, y;
    Obstacle o;
    bool rejected;
  };
  const Case cases[] = {
      {"zone 1230 right of the head", 6230, 5000, {5000, 5000, 1230, 1230}, false},
      {"zone 1229 right of the head", 6229, 5000, {5000, 5000, 1230, 1230}, true},
      {"zone 1230 left of the head", 3770, 5000, {5000, 5000, 1230, 1230}, false},
      {"zone 1500 right of the battery", 6500, 5000, {5000, 5000, 1500, 1230}, false},
      {"zone 1499 right of the battery", 6499, 5000, {5000, 5000, 1500, 1230}, true},
      {"zone 1230 left of the battery", 3770, 5000, {5000, 5000, 1500, 1230}, false},
      {"zone 600 below a segment", 5000, 5600, {5000, 5000, 600, 1230}, false},
      {"zone 599 below a segment", 5000, 5599, {5000, 5000, 600, 1230}, true},
      {"battery touching a segment's left edge", 4250, 5000, {5000, 5000, 300, 750}, false},
      {"battery one twip into it", 4251, 5000, {5000, 5000, 300, 750}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(tooClose(c.x, c.y, c.o), c.rejected) << c.what;
}

TEST_F(PlacementTest, TablesNeverOverflowAtTheirCapacity) {
  startClear();
  m.snakeLength = 999;
  for (int k = 1; k <= 999; ++k) m.segX[k] = 100, m.segY[k] = 100;
  batteryAhead();
  m.batteryKind = 0;
  game.Timer1_Timer();
  EXPECT_EQ(m.snakeLength, 999) << "a full body stops growing";
  EXPECT_DOUBLE_EQ(m.voltage, 9) << "the battery still counts";
  EXPECT_FALSE(m.gameOver);

  m.snakeLength = 995;
  m.zoneCount = 101;
  m.headX = m.batteryX - 300, m.headY = m.batteryY;
  game.Timer1_Timer();
  EXPECT_EQ(m.zoneCount, 101) << "no zone past the table's last entry";
  EXPECT_EQ(m.snakeLength, 996);
}

TEST(FreePositionSearch, FirstFreeInRowOrder) {
  EXPECT_EQ(findFreePosition({}, 10, 10), (Position{0, 0}));
  // One obstacle blocking corners x in (-5, 5), y in (-5, 5): first free is (5, 0).
  EXPECT_EQ(findFreePosition({{0, 0, 5, 5}}, 10, 10), (Position{5, 0}));
  // Blocking the whole width of the first rows moves to the first row below it.
  EXPECT_EQ(findFreePosition({{0, -17, 20, 3}}, 10, 10), (Position{0, 3}));
  EXPECT_EQ(findFreePosition({{0, 0, 20, 20}}, 10, 10), std::nullopt);
}

}  // namespace
}  // namespace game::testing
