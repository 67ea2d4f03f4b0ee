// @file Starts Voltaris: the menu screen on the real window.
#include <cstdio>
#include <exception>
#include <memory>

#include "game/game_screen.h"
#include "game/module1.h"
#include "menu/menu_screen.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "screens/designs.h"

int main() {
  // The menu's pictures decode on the other core while the window opens.
  platform::decodeAhead(screens::form1Design());
  std::unique_ptr<platform::SdlBackend> backend;
  try {
    backend = std::make_unique<platform::SdlBackend>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "voltaris: %s\n", e.what());
    return 1;
  }
  platform::Runtime runtime(*backend, screens::promptLook());
  game::Module1 state;
  game::GameScreen game(runtime, state);
  menu::MenuScreen menu(runtime, state, game);
  try {
    menu.form().Show();  // the menu's load handler runs before the loop does
  } catch (const std::exception& e) {
    std::fprintf(stderr, "voltaris: stopped by an error: %s\n", e.what());
    return 1;
  }
  return runtime.run();
}
