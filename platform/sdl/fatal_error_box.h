// @file Fatal errors in a message box, for a player who has no console to read stderr in: the
// desktop's presentFatalErrors (platform/backend.h) shows them in a box titled with the program's
// name, where messageBoxWanted says a person would otherwise not see them.
#pragma once

namespace platform {

// Windows: always (a GUI program has no console). Elsewhere only in a desktop session (a display,
// and a session the desktop announces in XDG_CURRENT_DESKTOP or DESKTOP_SESSION) and with stderr
// not a terminal: a game started from the desktop's menu, not from a shell or by a test under Xvfb.
struct SessionFacts {
  bool windows = false;
  bool display = false;         // DISPLAY or WAYLAND_DISPLAY set
  bool desktopSession = false;  // XDG_CURRENT_DESKTOP or DESKTOP_SESSION set
  bool stderrIsTerminal = false;
};
bool messageBoxWanted(const SessionFacts& facts);
SessionFacts thisSession();

}  // namespace platform
