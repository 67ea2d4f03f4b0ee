// @file The two screens built over one run time and wired to each other.
#include "app/program.h"

namespace app {

Program::Program(platform::Runtime& runtime)
    : game(runtime, state), menu(runtime, {state.difficulty, state.soundMode}) {
  menu.showGame = [this] { game.form().Show(); };
  menu.unloadGame = [this] { game.form().Unload(); };
  game.showMenu = [this] { menu.form().Show(); };
}

}  // namespace app
