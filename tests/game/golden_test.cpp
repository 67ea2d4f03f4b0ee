// @file Rendered frames compared pixel for pixel with stored references for a fixed seed.
// Regenerate after a deliberate change: VOLTARIS_UPDATE_FIXTURES=1 build/tests/game_tests
#include <string>

#include "game_fixture.h"
#include "golden.h"
#include "platform/keys.h"

namespace game::testing {
namespace {

namespace key = platform::key;

struct GoldenCase {
  const char* name;
  int ticks;
  bool crash;  // drive on into a wall after the ticks
};

class GoldenTest : public GameFixture, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenTest, FrameMatchesTheReference) {
  const GoldenCase& c = GetParam();
  backend.setScreenSize(800, 600);
  backend.setSeed(424242);
  start();
  // Turn left for three ticks, then run straight: the body bends, the rings pulse.
  game.Picture1_KeyDown(key::Left, 0);
  for (int i = 0; i < c.ticks && !m.gameOver; ++i) {
    if (i == 3) game.Picture1_KeyUp(key::Left, 0);
    game.Timer1_Timer();
  }
  while (c.crash && !m.gameOver) game.Timer1_Timer();
  const platform::Canvas frame = rt.render(game.form());

  voltaris_testing::expectMatchesReference(frame, c.name);
}

INSTANTIATE_TEST_SUITE_P(Game, GoldenTest,
                         ::testing::Values(GoldenCase{"game_frame", 12, false},
                                           GoldenCase{"game_over", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
