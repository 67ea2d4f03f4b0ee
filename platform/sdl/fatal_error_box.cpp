// @file Fatal errors in SDL's message box, where the player would otherwise see nothing.
#include "platform/sdl/fatal_error_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fatal_error.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace platform {
namespace {

const char* boxTitle = "";

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

void showInMessageBox(const std::string& message) {
  if (!messageBoxWanted(thisSession())) return;
  // Without a parent window: the game's window may be gone, or be the reason for the message.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, boxTitle, message.c_str(), nullptr);
}

}  // namespace

bool messageBoxWanted(const SessionFacts& facts) {
  if (facts.windows) return true;
  if (facts.browser) return false;
  return facts.display && facts.desktopSession && !facts.stderrIsTerminal;
}

SessionFacts thisSession() {
  SessionFacts facts;
#if defined(_WIN32)
  facts.windows = true;
#elif defined(__EMSCRIPTEN__)
  facts.browser = true;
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

void showFatalErrorsInMessageBoxes(const char* title) {
  boxTitle = title;
  setFatalErrorPresenter(showInMessageBox);
}

}  // namespace platform
