// @file A guard for one harmless X error that SDL 2.26 can raise when its window closes.
#pragma once

namespace platform::x11 {

// SDL wakes its own event wait by sending the window a message over a second X connection. One
// still on its way when the window closes at exit fails with BadWindow, which Xlib's default
// handler turns into exit(1) after a clean game. This drops only that error (a failed send to a
// gone window) and passes every other on. Call it before SDL starts video, so that SDL keeps it
// as the handler to restore. Nothing to do where the build has no X11 (Windows among them).
#if defined(VOLTARIS_WITH_X11)
void dropLateWakeupErrors();
#else
inline void dropLateWakeupErrors() {}
#endif

}  // namespace platform::x11
