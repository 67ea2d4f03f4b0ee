// @file Why the program cannot go on: stderr, then the presenter set by the real window.
#include "platform/fatal_error.h"

#include <cstdio>

#include "platform/program_name.h"

namespace platform {
namespace {

FatalErrorPresenter presenter = nullptr;

}  // namespace

void reportFatalError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", programName().command.c_str(), message.c_str());
  std::fflush(stderr);  // before a message box waits for the player
  if (presenter) presenter(message);
}

void setFatalErrorPresenter(FatalErrorPresenter show) { presenter = show; }

}  // namespace platform
