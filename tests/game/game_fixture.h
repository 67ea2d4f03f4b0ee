// @file A game screen on the headless backend, with helpers to set up a scene.
#pragma once

#include <gtest/gtest.h>

#include "game/game_screen.h"
#include "game/module1.h"
#include "platform/convert.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "screens/texts.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    platform::setDecimalSeparator(',');
    m.difficulty = std::string(texts::settings::kNormal);
    m.soundMode = std::string(texts::settings::kBeeping);
    backend.setSeed(7);
  }
  ~GameFixture() override { platform::setDecimalSeparator('\0'); }

  // A fresh game: a loaded screen is left first, as the player would.
  void start() {
    game.form().Unload();
    game.form().Show();
  }

  // A started game with the battery and the only zone moved out of the way, the head at
  // (x, y) heading right and the body straight behind it.
  void startClear(int x = 5000, int y = 5000) {
    start();
    m.batteryX = 0;
    m.batteryY = 0;
    m.zoneX[0] = 10400;
    m.zoneY[0] = 0;
    m.headX = x;
    m.headY = y;
    for (int k = 1; k <= m.snakeLength; ++k) {
      m.segX[k] = x - 300 * k;
      m.segY[k] = y + 158;
    }
  }

  // The head one step left of the battery, heading right: the next tick collects it.
  void batteryAhead() {
    m.headX = 4700, m.headY = 5000;
    m.batteryX = 5000, m.batteryY = 5000;
  }

  platform::PictureBox& field() { return game.form().pictureBox("Picture1"); }
  platform::Canvas settledField() { return field().settledSurface(); }

  platform::HeadlessBackend backend{1024, 768};
  platform::Runtime rt{backend};
  Module1 m;
  GameScreen game{rt, m};
};

}  // namespace game::testing
