// @file The taskbar entry of the game's window (see taskbar.h).
#include "platform/sdl/taskbar.h"

#include <SDL_syswm.h>

#if defined(VOLTARIS_WITH_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace platform::taskbar {

namespace {

#if defined(VOLTARIS_WITH_X11) && defined(SDL_VIDEO_DRIVER_X11)
// The window manager owns _NET_WM_STATE of a mapped window: changes are asked for by a message.
void showOnX11(Display* display, Window window, bool shown) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = shown ? 0 : 1;  // _NET_WM_STATE_REMOVE, _NET_WM_STATE_ADD
  e.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False));
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureNotifyMask | SubstructureRedirectMask, &e);
  XFlush(display);
}
#endif

#if defined(_WIN32)
// A tool window has no taskbar button; the taskbar looks again when the window is shown anew.
void showOnWindows(HWND window, bool shown) {
  LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  style = shown ? (style & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW
                : (style & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW;
  ShowWindow(window, SW_HIDE);
  SetWindowLongPtrW(window, GWL_EXSTYLE, style);
  ShowWindow(window, SW_SHOW);
}
#endif

}  // namespace

void show(SDL_Window* window, bool shown) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info)) return;
#if defined(VOLTARIS_WITH_X11) && defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11)
    showOnX11(info.info.x11.display, info.info.x11.window, shown);
#endif
#if defined(_WIN32)
  if (info.subsystem == SDL_SYSWM_WINDOWS) showOnWindows(info.info.win.window, shown);
#endif
  (void)shown;
}

}  // namespace platform::taskbar
