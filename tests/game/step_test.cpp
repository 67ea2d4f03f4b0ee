// @file The step: walls, panels, zones and tail in order; body layout and shift; ring pulse.
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "platform/units.h"

namespace game::testing {
namespace {

struct BoundaryCase {
  const char* what;
  int x, y;
  bool ends;
};

class BoundaryTest : public GameFixture, public ::testing::WithParamInterface<BoundaryCase> {};

TEST_P(BoundaryTest, EndsTheGameExactlyPastTheBoundary) {
  const BoundaryCase& c = GetParam();
  startClear();
  m.zoneX[0] = 6000, m.zoneY[0] = 3000;
  m.headX = c.x, m.headY = c.y;
  game.Advance(c.x, c.y);
  EXPECT_EQ(m.gameOver, c.ends);
}

// The zone sits at (6000, 3000); the head's centre is 307.5 twips in from its corner.
INSTANTIATE_TEST_SUITE_P(
    Step, BoundaryTest,
    ::testing::Values(BoundaryCase{"left edge touching", 0, 5000, false},
                      BoundaryCase{"right edge touching", 11385, 5000, false},
                      BoundaryCase{"top edge touching", 5000, 0, false},
                      BoundaryCase{"bottom edge touching", 5000, 8385, false},
                      BoundaryCase{"past the left edge", -1, 5000, true},
                      BoundaryCase{"past the right edge", 11386, 5000, true},
                      BoundaryCase{"past the top edge", 5000, -1, true},
                      BoundaryCase{"past the bottom edge", 5000, 8386, true},
                      BoundaryCase{"into the left panel", 2999, 7721, true},
                      BoundaryCase{"into the right panel", 9001, 7721, true},
                      BoundaryCase{"beside the left panel", 3000, 7721, false},
                      BoundaryCase{"beside the right panel", 9000, 7721, false},
                      BoundaryCase{"above the left panel", 2999, 7720, false},
                      BoundaryCase{"into the left panel's lower step", 3339, 8321, true},
                      BoundaryCase{"into the right panel's lower step", 8541, 8321, true},
                      BoundaryCase{"beside the left lower step", 3340, 8321, false},
                      BoundaryCase{"beside the right lower step", 8540, 8385, false},
                      BoundaryCase{"zone, up-left corner inside", 6000 - 307, 3000 - 307, true},
                      BoundaryCase{"zone, down-right corner inside", 6000 + 307, 3000 + 307, true},
                      BoundaryCase{"zone, left of it", 6000 - 308, 3000, false},
                      BoundaryCase{"zone, right of it", 6000 + 308, 3000, false}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

using StepTest = GameFixture;

TEST_F(StepTest, FirstStepLaysTheBodyOutStraightBehindTheHead) {
  start();
  EXPECT_EQ(m.snakeLength, 3);
  const std::pair<int, int> expected[] = {{4700, 5158}, {4400, 5158}, {4100, 5158}};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(m.segX[k], expected[k - 1].first) << k;
    EXPECT_EQ(m.segY[k], expected[k - 1].second) << k;
  }
  EXPECT_FALSE(m.firstStep);
}

TEST_F(StepTest, LaterStepsShiftTheBodyAndANewTailKeepsTheOldTailsPlace) {
  startClear();
  const int oldTailX = m.segX[3], oldTailY = m.segY[3];
  const int oldFirstX = m.segX[1], oldFirstY = m.segY[1];
  m.snakeLength = 4;  // one battery collected on this tick
  m.segX[4] = 1, m.segY[4] = 1;
  m.headX += 300;
  game.Advance(m.headX, m.headY);
  EXPECT_EQ(m.segX[2], oldFirstX);
  EXPECT_EQ(m.segY[2], oldFirstY);
  EXPECT_EQ(m.segX[4], oldTailX);
  EXPECT_EQ(m.segY[4], oldTailY);
  EXPECT_EQ(m.segX[1], m.headX - 300);
  EXPECT_FALSE(m.gameOver);
}

TEST_F(StepTest, TailCountsItsEdgesButNeverTheFirstSegment) {
  startClear();
  // Segment 2 takes segment 1's place, whose centre then lies on the head's corner.
  m.segX[1] = 5000 - 150, m.segY[1] = 5000 - 150;
  game.Advance(5000, 5000);
  EXPECT_TRUE(m.gameOver);
  EXPECT_EQ(backend.beeps(), 1);

  startClear();
  m.segX[1] = 5000 - 150 - 1, m.segY[1] = 5000 - 150;
  game.Advance(5000, 5000);
  EXPECT_FALSE(m.gameOver) << "a centre one twip outside the square is no hit";

  // With the game's sizes segment 1 never reaches into the head's square; with a short step and
  // a slanting heading it does, and still ends nothing.
  startClear();
  m.stepLength = 20;
  m.heading = 30;
  game.Advance(5000, 5000);
  const double cx = m.segX[1] + 10, cy = m.segY[1] + 10;
  ASSERT_TRUE(5000 <= cx && cx <= 5615 && 5000 <= cy && cy <= 5615) << cx << "," << cy;
  EXPECT_FALSE(m.gameOver) << "segment 1 counted in the tail test";

  // The far edges count too: a centre on the right or the bottom edge, or just past them.
  struct Case {
    const char* what;
    int centreX, centreY;
    bool hit;
  };
  const Case cases[] = {
      {"on the right edge", 5615, 5300, true},
      {"on the bottom edge", 5300, 5615, true},
      {"past the right edge", 5616, 5300, false},
      {"past the bottom edge", 5300, 5616, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startClear();
    m.segX[1] = c.centreX - 150, m.segY[1] = c.centreY - 150;  // becomes segment 2
    game.Advance(5000, 5000);
    EXPECT_EQ(m.gameOver, c.hit);
  }
}

// With a head side of 616 the centre is a whole number, so it can sit exactly on a zone's edge:
// unlike the battery's and the tail's, the zone's edges do not count.
TEST_F(StepTest, ZoneCountsOnlyItsInside) {
  struct Case {
    const char* what;
    int centreX, centreY;
    bool ends;
  };
  // The zone at (6000, 3000) is 616 twips square.
  const Case cases[] = {
      {"on the left edge", 6000, 3300, false},    {"on the right edge", 6616, 3300, false},
      {"on the top edge", 6300, 3000, false},     {"on the bottom edge", 6300, 3616, false},
      {"just inside the left", 6001, 3300, true}, {"just inside the bottom", 6300, 3615, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startClear();
    m.headSize = 616;
    m.zoneX[0] = 6000, m.zoneY[0] = 3000;
    m.headX = c.centreX - 308, m.headY = c.centreY - 308;
    game.Advance(m.headX, m.headY);
    EXPECT_EQ(m.gameOver, c.ends);
  }
}

TEST_F(StepTest, TwoSegmentsInTheHeadEndTheGameTwice) {
  // Each end of the game beeps when the sound is on.
  for (auto [sound, beeps] :
       {std::pair{texts::settings::kBeeping, 2}, std::pair{texts::settings::kSilent, 0}}) {
    SCOPED_TRACE(sound);
    m.soundMode = std::string(sound);
    startClear();
    m.segX[1] = 4900, m.segY[1] = 4900;  // becomes segment 2
    m.segX[2] = 5000, m.segY[2] = 5000;  // becomes segment 3
    const int before = backend.beeps();
    game.Advance(5000, 5000);
    EXPECT_TRUE(m.gameOver);
    EXPECT_EQ(backend.beeps() - before, beeps);
  }
}

TEST_F(StepTest, RingsPulseFrom600Down100AndBack) {
  start();
  EXPECT_EQ(m.zoneRadius, 500) << "the first step drew 600 and moved the pulse on";
  std::vector<int> drawn;
  for (int i = 0; i < 7; ++i) {
    drawn.push_back(m.zoneRadius);
    game.Advance(m.headX, m.headY);
  }
  EXPECT_EQ(drawn, (std::vector<int>{500, 400, 300, 200, 100, 600, 500}));
}

TEST_F(StepTest, RingIsDrawnAtHalfTheZonePlusThePulse) {
  startClear();
  m.zoneX[0] = 3000, m.zoneY[0] = 3000;
  m.zoneRadius = 600;  // radius 907.5 twips = 60.5 pixels around (220.5, 220.5)
  game.Advance(m.headX, m.headY);
  const platform::Canvas& s = settledField();
  const platform::Pixel ring = platform::toPixel(game.form().shape("Shape2").borderColor());
  auto ringNear = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (s.at(x + dx, y + dy) == ring) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(ringNear(281, 220));
  EXPECT_TRUE(ringNear(160, 220));
  EXPECT_TRUE(ringNear(220, 160));
  EXPECT_TRUE(ringNear(220, 281));
  EXPECT_FALSE(ringNear(250, 220)) << "nothing but the zone inside the ring";
}

// Fails where `after` differs from `under` other than by the crash picture at the head's
// place (twips) and the three end texts' rows.
void expectOnlyTheEndDrawnOver(GameScreen& game, const platform::Canvas& under,
                               const platform::Canvas& after, int headX, int headY) {
  const platform::Rect burst{platform::twipsToPixels(headX), platform::twipsToPixels(headY), 41,
                             41};
  auto allowed = [&](int x, int y) {
    if (burst.contains(x, y)) return true;
    for (const char* name : {"Label6", "Label7", "Label8"}) {
      const platform::Label& l = game.form().label(name);
      const int top = platform::twipsToPixels(l.top());
      if (y >= top && y < top + platform::lineHeight(l.font())) return true;
    }
    return false;
  };
  int changed = 0;
  for (int y = 0; y < after.height(); ++y) {
    for (int x = 0; x < after.width(); ++x) {
      if (after.at(x, y) != under.at(x, y)) {
        ++changed;
        ASSERT_TRUE(allowed(x, y)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(changed, 0);
}

TEST_F(StepTest, CrashIntoAWallKeepsThePreviousFieldUnderTheEndTexts) {
  startClear(11000, 5000);
  const platform::Canvas before = settledField();
  m.headX = 11386;
  game.Advance(m.headX, m.headY);
  ASSERT_TRUE(m.gameOver);
  expectOnlyTheEndDrawnOver(game, before, settledField(), 11386, 5000);
}

TEST_F(StepTest, CrashIntoTheTailDrawsTheWholeNewFieldUnderTheEndTexts) {
  // The body bent back onto the head's square, in front of the head's next place.
  auto bend = [&] {
    startClear();
    m.segX[1] = 4900, m.segY[1] = 4900;
    m.segX[2] = 4900, m.segY[2] = 4900;
    m.zoneCount = 1;
  };
  // The same step with the head's square elsewhere for the tail test: the new field, drawn in
  // full and no crash.
  bend();
  m.headX = 0, m.headY = 0;
  game.Advance(5000, 5000);
  ASSERT_FALSE(m.gameOver);
  const platform::Canvas newField = settledField();

  bend();
  m.headX = 5000, m.headY = 5000;
  game.Advance(5000, 5000);
  ASSERT_TRUE(m.gameOver);
  expectOnlyTheEndDrawnOver(game, newField, settledField(), 5000, 5000);
}

}  // namespace
}  // namespace game::testing
