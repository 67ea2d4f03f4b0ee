// @file Starts Voltaris: the menu screen on the real window.
#include <exception>
#include <memory>
#include <string>

#include "game/game_screen.h"
#include "game/module1.h"
#include "menu/menu_screen.h"
#include "platform/fatal_error.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "platform/sdl/fatal_error_box.h"
#include "platform/sdl/sdl_backend.h"
#include "screens/designs.h"

int main() {
  // A player started from a menu or Explorer has no console: errors show in a box too.
  platform::showFatalErrorsInMessageBoxes("Voltaris");
  // The menu's pictures decode on the other core while the window opens.
  platform::decodeAhead(screens::form1Design());
  std::unique_ptr<platform::SdlBackend> backend;
  try {
    backend = std::make_unique<platform::SdlBackend>();
  } catch (const std::exception& e) {
    platform::reportFatalError(e.what());
    return 1;
  }
  platform::Runtime runtime(*backend);
  game::Module1 state;
  game::GameScreen game(runtime, state);
  menu::MenuScreen menu(runtime, state, game);
  try {
    menu.form().Show();  // the menu's load handler runs before the loop does
  } catch (const std::exception& e) {
    platform::reportFatalError(std::string("stopped by an error: ") + e.what());
    return 1;
  }
  return runtime.run();
}
