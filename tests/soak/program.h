// @file The whole program on the headless backend, and the screen places a player points at.
#pragma once

#include <cstdint>

#include "app/program.h"
#include "platform/headless/headless_backend.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "screens/designs.h"

namespace soak {

// A 1024 × 768 screen: the menu's picture area and the game's field both start at (112, 84).
inline constexpr int kScreenW = 1024;
inline constexpr int kScreenH = 768;
inline constexpr int kAreaX = 112;
inline constexpr int kAreaY = 84;
inline constexpr int kAreaW = 800;
inline constexpr int kAreaH = 600;
// The settings description starts at area pixel (56, 96); a press on its first lines asks for
// the difficulty, one further down for the sound.
inline constexpr int kDescriptionX = kAreaX + 100;
inline constexpr int kDifficultyLineY = kAreaY + 106;
inline constexpr int kSoundLineY = kAreaY + 96 + 180;
// The end button in the field's lower right corner (41 × 41 at field pixel (760, 560)).
inline constexpr int kEndButtonX = kAreaX + 780;
inline constexpr int kEndButtonY = kAreaY + 580;

// Everything main() builds, in the same order, over the headless backend.
struct Program {
  explicit Program(std::uint64_t seed, int screenW = kScreenW, int screenH = kScreenH)
      : backend(screenW, screenH) {
    backend.setSeed(seed);
    menu.form().Show();
  }

  // A key pressed and released, handled at once.
  void press(int keyCode) {
    backend.keyDown(keyCode);
    backend.keyUp(keyCode);
    rt.pump();
  }
  bool inGame() { return game.form().loaded() && game.form().visible(); }
  bool playing() { return inGame() && !m.gameOver; }

  platform::HeadlessBackend backend;
  platform::Runtime rt{backend, screens::promptLook()};
  app::Program program{rt};
  game::Module1& m = program.state;
  game::GameScreen& game = program.game;
  menu::MenuScreen& menu = program.menu;
};

}  // namespace soak
