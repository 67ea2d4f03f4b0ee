// @file Rendered frames compared pixel for pixel with stored references for a fixed seed.
// Regenerate after a deliberate change: VOLTARIS_UPDATE_FIXTURES=1 build/tests/game_tests
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game_fixture.h"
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

  const std::string path = std::string(VOLTARIS_FIXTURES) + "/" + c.name + ".png";
  if (std::getenv("VOLTARIS_UPDATE_FIXTURES")) {
    ASSERT_TRUE(platform::savePng(frame, path));
    GTEST_SKIP() << "reference written: " << path;
  }
  platform::Canvas expected;
  ASSERT_TRUE(platform::loadPng(path, expected)) << path;
  ASSERT_EQ(frame.width(), expected.width());
  ASSERT_EQ(frame.height(), expected.height());
  int differing = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (frame.at(x, y) != expected.at(x, y) && differing++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " differs";
      }
    }
  }
  if (differing > 0) {
    platform::savePng(frame, ::testing::TempDir() + c.name + "-actual.png");
    FAIL() << differing << " pixels differ; actual frame saved to " << ::testing::TempDir();
  }
}

INSTANTIATE_TEST_SUITE_P(Game, GoldenTest,
                         ::testing::Values(GoldenCase{"game_frame", 12, false},
                                           GoldenCase{"game_over", 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
