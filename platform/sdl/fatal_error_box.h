// @file Fatal errors in a message box, for a player who has no console to read stderr in.
#pragma once

namespace platform {

// From now on reportFatalError also shows its message in a message box titled title, where
// messageBoxWanted says a person would otherwise not see it. title must outlive the program.
void showFatalErrorsInMessageBoxes(const char* title);

// Windows: always (a GUI program has no console). The browser: never (the page says the
// program stopped). Elsewhere only in a desktop session (a display, and a session the desktop
// announces in XDG_CURRENT_DESKTOP or DESKTOP_SESSION) and with stderr not a terminal: a game
// started from the desktop's menu, not from a shell or by a test under Xvfb.
struct SessionFacts {
  bool windows = false;
  bool browser = false;
  bool display = false;         // DISPLAY or WAYLAND_DISPLAY set
  bool desktopSession = false;  // XDG_CURRENT_DESKTOP or DESKTOP_SESSION set
  bool stderrIsTerminal = false;
};
bool messageBoxWanted(const SessionFacts& facts);
SessionFacts thisSession();

}  // namespace platform
