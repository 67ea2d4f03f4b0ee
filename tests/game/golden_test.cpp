// @file Rendered frames compared pixel for pixel with stored references for a fixed seed.
// Regenerate after a deliberate change: VOLTARIS_UPDATE_FIXTURES=1 build/tests/game_tests
#include <string>

#include "game_fixture.h"
#include "golden.h"
#include "platform/keys.h"

namespace game::testing {
namespace {

namespace key = platform::key;

// How far a block's mean colour drawn at scale 2 may lie from the reference's (0 to 255).
constexpr double kScaledTolerance = 12;

struct GoldenCase {
  const char* name;
  int ticks;
  bool crash;  // drive on into a wall after the ticks
};

class GoldenTest : public GameFixture, public ::testing::WithParamInterface<GoldenCase> {
 protected:
  platform::Canvas play(double scale) {
    const GoldenCase& c = GetParam();
    backend.setScreenSize(800, 600);
    backend.setSeed(424242);
    backend.setPixelScale(scale);
    start();
    // Turn left for three ticks, then run straight: the body bends, the rings pulse.
    game.Picture1_KeyDown(key::Left, 0);
    for (int i = 0; i < c.ticks && !m.gameOver; ++i) {
      if (i == 3) game.Picture1_KeyUp(key::Left, 0);
      game.Timer1_Timer();
    }
    while (c.crash && !m.gameOver) game.Timer1_Timer();
    return rt.render(game.form());
  }
};

TEST_P(GoldenTest, FrameMatchesTheReference) {
  voltaris_testing::expectMatchesReference(play(1), GetParam().name);
}

// Drawn for twice as many pixels each way, the same frame: every part at its place and size.
TEST_P(GoldenTest, AtScaleTwoAveragesToTheReference) {
  voltaris_testing::expectAveragesToReference(play(2), GetParam().name, 2, kScaledTolerance);
}

INSTANTIATE_TEST_SUITE_P(Game, GoldenTest,
                         ::testing::Values(GoldenCase{"game_frame", 12, false},
                                           GoldenCase{"game_over", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
