// @file Fatal errors in SDL's message box, where the player would otherwise see nothing.
#include "platform/sdl/fatal_error_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/fatal_error.h"
#include "platform/program_name.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace platform {
namespace {

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void showInMessageBox(const std::string& message) {
  if (!messageBoxWanted(thisSession())) return;
  // Without a parent window: the game's window may be gone, or be the reason for the message.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, programName().title.c_str(), message.c_str(),
                           nullptr);
}

}  // namespace

bool messageBoxWanted(const SessionFacts& facts) {
  if (facts.windows) return true;
  return facts.display && facts.desktopSession && !facts.stderrIsTerminal;
}

SessionFacts thisSession() {
  SessionFacts facts;
#if defined(_WIN32)
  facts.windows = true;
#endif
  facts.display = set("DISPLAY") || set("WAYLAND_DISPLAY");
  facts.desktopSession = set("XDG_CURRENT_DESKTOP") || set("DESKTOP_SESSION");
#ifdef _WIN32
  facts.stderrIsTerminal = _isatty(_fileno(stderr)) != 0;
#else
  facts.stderrIsTerminal = isatty(fileno(stderr)) != 0;
#endif
  return facts;
}

void presentFatalErrors() { setFatalErrorPresenter(showInMessageBox); }

}  // namespace platform
