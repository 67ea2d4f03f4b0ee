// @file The two screens and the state they share, each screen's way out wired to the other.
#pragma once

#include "game/game_screen.h"
#include "game/module1.h"
#include "menu/menu_screen.h"
#include "platform/runtime.h"

namespace app {

// The menu and the game know nothing of each other: here "new game" on the menu shows the game
// screen, and leaving the game shows the menu again. The menu gets the two settings of the game
// state, which it writes and the game reads.
struct Program {
  explicit Program(platform::Runtime& runtime);
  // The screens' hooks point into this object.
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  game::Module1 state;
  game::GameScreen game;
  menu::MenuScreen menu;
};

}  // namespace app
