// @file Which part of the logical screen the window shows and how big: the arithmetic of the
// full screen and of the window that shows only the picture area.
#pragma once

#include "platform/units.h"

namespace platform::sdl {

// The window shows the logical screen from (x, y) on, each logical pixel as scale × scale
// window pixels. Full screen is {scale, 0, 0}.
struct Viewport {
  int scale = 1;
  int x = 0;
  int y = 0;
  bool operator==(const Viewport&) const = default;
};

struct WindowPoint {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPoint&) const = default;
};

// Space the window system adds round a window's picture (title bar and borders).
struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The logical pixel under window pixel (wx, wy). Rounds down, so every window pixel of an
// enlarged logical pixel maps back to it, also left of or above the window (a drag).
WindowPoint toLogical(const Viewport& v, int wx, int wy);

// The window pixels that show the logical rectangle r (not clipped to the window).
Rect toWindow(const Viewport& v, Rect r);

// Where the screens put a picture of the given length centred on a screen of the given
// length: half the difference, rounded as their twips are (half a pixel up).
int centredOrigin(int screen, int picture);

// Largest whole s ≥ 1 at which a window showing the picture s times enlarged, with its borders,
// fits the usable area (1 when not even that fits).
int windowScale(Rect usable, Borders borders, int pictureWidth, int pictureHeight);

// Where a window of w × h picture pixels goes (its picture's top-left corner) so that it sits,
// borders included, in the middle of the usable area.
WindowPoint centredWindow(Rect usable, Borders borders, int w, int h);

}  // namespace platform::sdl
