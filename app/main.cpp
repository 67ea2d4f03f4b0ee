// @file Starts Voltaris: the menu screen on the real window.
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "app/program.h"
#include "platform/backend.h"
#include "platform/fatal_error.h"
#include "platform/form.h"
#include "platform/heap.h"
#include "platform/program_name.h"
#include "platform/runtime.h"
#include "platform/units.h"
#include "screens/designs.h"

namespace {

// Pixels that cover a length in twips, the last one partly covered included.
int wholePixels(double twips) {
  return static_cast<int>(std::ceil(twips / platform::kTwipsPerPixel));
}

}  // namespace

#if defined(VOLTARIS_PROBE)
// The test build's window, telling its tests each frame (tests/probe/probe.cpp).
// The state it tells of is the program's, made after the window: watched points to it by then.
std::unique_ptr<platform::Backend> probed(std::unique_ptr<platform::Backend> window,
                                          const game::Module1* const& watched);
#endif

int main() {
  platform::keepLargeBuffersOutOfTheHeap();
  platform::setProgramName({.title = "Voltaris", .command = "voltaris"});
  // A player started from a menu or Explorer has no console: errors show in a box too.
  platform::presentFatalErrors();
  // The menu's pictures decode on the other core while the window opens.
  if (platform::workerThreads()) platform::decodeAhead(screens::form1Design());
  std::unique_ptr<platform::Backend> backend;
  try {
    // The window is made for the screens' picture area, at the scale at which the game screen,
    // the largest, shows whole: its frame and title round the field, so nothing is cut off.
    backend = platform::openWindow(
        platform::twipsToPixels(screens::kAreaWidth), platform::twipsToPixels(screens::kAreaHeight),
        wholePixels(game::GameScreen::outerWidth()), wholePixels(game::GameScreen::outerHeight()));
  } catch (const std::exception& e) {
    platform::reportFatalError(e.what());
    return 1;
  }
#if defined(VOLTARIS_PROBE)
  const game::Module1* watched = nullptr;
  backend = probed(std::move(backend), watched);
#endif
  platform::Runtime runtime(*backend, screens::promptLook());
  app::Program program(runtime);
#if defined(VOLTARIS_PROBE)
  watched = &program.state;
#endif
  try {
    program.menu.form().Show();  // the menu's load handler runs before the loop does
  } catch (const std::exception& e) {
    platform::reportFatalError(std::string("stopped by an error: ") + e.what());
    return 1;
  }
  return runtime.run();
}
