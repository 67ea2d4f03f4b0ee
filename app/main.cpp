// @file Starts Voltaris: the menu screen on the real window.
#include <exception>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "game/game_screen.h"
#include "game/module1.h"
#include "menu/menu_screen.h"
#include "platform/backend.h"
#include "platform/fatal_error.h"
#include "platform/form.h"
#include "platform/program_name.h"
#include "platform/runtime.h"
#include "platform/units.h"
#include "screens/designs.h"

namespace {

// Picture-sized buffers come and go with the screens: with a fixed threshold glibc maps each one
// apart and gives it back when freed, instead of raising the threshold and keeping the memory in
// the heap for good.
void keepPicturesOutOfTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

#if defined(VOLTARIS_PROBE)
// The test build's window, telling its tests each frame (tests/e2e/probe.cpp).
std::unique_ptr<platform::Backend> probed(std::unique_ptr<platform::Backend> window,
                                          const game::Module1& state);
#endif

int main() {
  keepPicturesOutOfTheHeap();
  platform::setProgramName({.title = "Voltaris", .command = "voltaris"});
  // A player started from a menu or Explorer has no console: errors show in a box too.
  platform::presentFatalErrors();
  // The menu's pictures decode on the other core while the window opens.
  platform::decodeAhead(screens::form1Design());
  game::Module1 state;
  std::unique_ptr<platform::Backend> backend;
  try {
    // The window is made for the screens' picture area.
    backend = platform::openWindow(platform::twipsToPixels(screens::kAreaWidth),
                                   platform::twipsToPixels(screens::kAreaHeight));
  } catch (const std::exception& e) {
    platform::reportFatalError(e.what());
    return 1;
  }
#if defined(VOLTARIS_PROBE)
  backend = probed(std::move(backend), state);
#endif
  platform::Runtime runtime(*backend, screens::promptLook());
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
