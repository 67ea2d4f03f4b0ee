// @file Why the program cannot go on, told to the person using it: stderr, and a message box
// where a platform has one to show.
#pragma once

#include <string>

namespace platform {

// Writes "voltaris: <message>" on stderr, then hands the message to the presenter, if one is set.
void reportFatalError(const std::string& message);

// Who shows a fatal error besides stderr (nullptr: nobody). The real window sets one
// (sdl/fatal_error_box.h); tests and the headless backend leave stderr alone.
using FatalErrorPresenter = void (*)(const std::string& message);
void setFatalErrorPresenter(FatalErrorPresenter presenter);

}  // namespace platform
