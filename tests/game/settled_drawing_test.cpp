// @file The field drawn tick by tick, only where it changed, matches a field redrawn in full,
// over random play: turns, collected batteries, new zones, crashes and fresh games; on a screen
// at scale 1 and on one drawn at a fractional scale.
#include <gtest/gtest.h>

#include <random>

#include "game/game_screen.h"
#include "game/module1.h"
#include "platform/convert.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "screens/texts.h"

namespace game {
namespace {

namespace key = platform::key;

// One game on its own headless screen; the two players see the same random numbers. A fresh
// game is a fresh form, so the way its field redraws is set again on every restart.
struct Player {
  Player(bool inFull, double scale) : inFull_(inFull) {
    m.difficulty = std::string(texts::settings::kNormal);
    m.soundMode = std::string(texts::settings::kBeeping);
    backend.setSeed(11);
    backend.setPixelScale(scale);
    rt.frame();  // the run time takes up the scale
    game.form().Show();
    field().setRedrawInFull(inFull_);
  }
  platform::PictureBox& field() { return game.form().pictureBox("Picture1"); }
  void restart() {
    game.form().Unload();
    game.form().Show();
    field().setRedrawInFull(inFull_);
  }
  platform::Canvas settledField() { return field().settledSurface(); }

  const bool inFull_;
  platform::HeadlessBackend backend{1024, 768};
  platform::Runtime rt{backend};
  Module1 m;
  GameScreen game{rt, m};
};

class SettledDrawing : public ::testing::TestWithParam<double> {};

TEST_P(SettledDrawing, MatchesAFullRedrawOverRandomPlay) {
  platform::setDecimalSeparator(',');
  Player settled(false, GetParam());
  Player full(true, GetParam());
  std::mt19937 dice(2024);
  int games = 1, collected = 0, maxZones = 0;
  for (int tick = 0; tick < 4000; ++tick) {
    const unsigned roll = dice() % 100;
    if (settled.m.gameOver) ++games;
    for (Player* p : {&settled, &full}) {
      if (p->m.gameOver) {
        p->restart();
        continue;
      }
      // Steer now and then, and put the battery under the head often enough to grow and
      // gain zones before the next wall.
      if (roll < 20) p->game.Picture1_KeyDown(key::Left, 0);
      if (roll >= 20 && roll < 40) p->game.Picture1_KeyUp(key::Left, 0);
      if (roll >= 40 && roll < 50) p->game.Picture1_KeyDown(key::Right, 0);
      if (roll >= 50 && roll < 60) p->game.Picture1_KeyUp(key::Right, 0);
      if (roll >= 60 && roll < 95) {
        p->m.batteryX = p->m.headX + 150;
        p->m.batteryY = p->m.headY;
      }
      p->game.Timer1_Timer();
    }
    collected = std::max(collected, static_cast<int>(settled.m.snakeLength));
    maxZones = std::max(maxZones, static_cast<int>(settled.m.zoneCount));
    // Compose now and then: the run time settles before it composes, and the field draws
    // only what changed straight into the screen, which must then show the full redraw.
    if (tick % 3 == 0) {
      settled.rt.pump();
      full.rt.pump();
      ASSERT_EQ(settled.backend.screen(), full.backend.screen()) << "tick " << tick;
    }
    // A reference that slipped back to settled drawing would agree with anything.
    ASSERT_TRUE(full.field().redrawsInFull()) << "tick " << tick;
    ASSERT_EQ(settled.settledField(), full.settledField()) << "tick " << tick;
  }
  platform::setDecimalSeparator('\0');
  // The play reached what the settling has to get right: growth, several zones, new games.
  EXPECT_GT(collected, 25);
  EXPECT_GT(maxZones, 5);
  EXPECT_GT(games, 3);
}

INSTANTIATE_TEST_SUITE_P(Scales, SettledDrawing, ::testing::Values(1.0, 1.57));

}  // namespace
}  // namespace game
