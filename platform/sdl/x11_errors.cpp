// @file Drops BadWindow errors of sends to a window that has just closed (see x11_errors.h).
// Built only where X11 is (VOLTARIS_WITH_X11).
#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::x11 {

namespace {

XErrorHandler previousHandler = nullptr;

int dropLateWakeup(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void dropLateWakeupErrors() {
  if (!previousHandler) previousHandler = XSetErrorHandler(dropLateWakeup);
}

}  // namespace platform::x11
