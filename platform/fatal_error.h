// @file Why the program cannot go on, told to the person using it: stderr, and a message box
// where a platform has one to show.
#pragma once

#include <string>

namespace platform {

// Writes "<command>: <message>" on stderr (the program's name, platform/program_name.h), then
// hands the message to the presenter, if one is set.
void reportFatalError(const std::string& message);

// Who shows a fatal error besides stderr (nullptr: nobody). The real window's port sets one
// (presentFatalErrors in platform/backend.h); tests and the headless backend leave stderr alone.
using FatalErrorPresenter = void (*)(const std::string& message);
void setFatalErrorPresenter(FatalErrorPresenter presenter);

}  // namespace platform
