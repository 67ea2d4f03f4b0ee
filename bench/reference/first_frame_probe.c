/* @file Starts a program and reports, in ms from its exec, when its first window is mapped and
 * when that window first shows a drawn frame: pixels 0 to W-1 of screen row Y no longer all of
 * one colour (a window that is mapped but not yet drawn shows one plain colour there). Prints
 * "pid mapped_ms drawn_ms" and leaves the program running (its output goes to our stderr).
 *   first_frame_probe Y W program [args...]
 *   first_frame_probe --repeat-off     (held keys stop repeating on this X server) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kPollUs = 1000, kTimeoutMs = 10000 };

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int rowDrawn(Display* d, Window root, int width, int y) {
  XImage* row = XGetImage(d, root, 0, y, (unsigned)width, 1, AllPlanes, ZPixmap);
  if (!row) return 0;
  int drawn = 0;
  const unsigned long first = XGetPixel(row, 0, 0) & 0xFFFFFF;
  for (int x = 1; x < width && !drawn; ++x) drawn = (XGetPixel(row, x, 0) & 0xFFFFFF) != first;
  XDestroyImage(row);
  return drawn;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "--repeat-off") == 0) {
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    XAutoRepeatOff(d);
    XCloseDisplay(d);
    return 0;
  }
  if (argc < 4) {
    fprintf(stderr, "usage: %s Y W program [args...]\n", argv[0]);
    return 2;
  }
  const int y = atoi(argv[1]);
  Display* d = XOpenDisplay(NULL);
  if (!d) return 2;
  const Window root = DefaultRootWindow(d);
  int width = atoi(argv[2]);
  if (width < 2 || width > DisplayWidth(d, DefaultScreen(d))) width = DisplayWidth(d, DefaultScreen(d));
  XSelectInput(d, root, SubstructureNotifyMask);
  /* A window not yet drawn shows what the screen held before it, perhaps the last program's
   * frame: start from a plain black screen. */
  XFillRectangle(d, root, DefaultGC(d, DefaultScreen(d)), 0, 0, (unsigned)DisplayWidth(d, 0),
                 (unsigned)DisplayHeight(d, 0));
  XSync(d, False);

  const double start = nowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(2, 1); /* our stdout carries only the figures, and may be a pipe read to its end */
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  double mapped = -1, drawn = -1;
  while (drawn < 0 && nowMs() - start < kTimeoutMs) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify && mapped < 0) mapped = nowMs() - start;
    }
    if (mapped >= 0 && rowDrawn(d, root, width, y)) drawn = nowMs() - start;
    if (drawn < 0) usleep(kPollUs);
  }
  printf("%d %.1f %.1f\n", (int)pid, mapped, drawn);
  XCloseDisplay(d);
  return drawn < 0;
}
