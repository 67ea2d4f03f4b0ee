// @file Which part of the frame the window shows and at what scale: the arithmetic of the full
// screen, of the window that shows only the picture area, and of pointers mapped back.
#pragma once

#include "platform/pixel_scale.h"
#include "platform/units.h"

namespace platform::sdl {

// The frame is the logical screen drawn at scale; the window's top-left pixel shows the frame's
// device pixel (x, y). Full screen is {scale, 0, 0}; x or y is negative where the window has a
// black margin left of or above the picture.
struct Viewport {
  PixelScale scale;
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

// The logical pixel drawn over window pixel (wx, wy): every window pixel maps back to the one
// logical pixel whose device edges hold it, also left of or above the window (a drag).
WindowPoint toLogical(const Viewport& v, int wx, int wy);

// The window pixels that show the logical rectangle r (not clipped to the window).
Rect toWindow(const Viewport& v, Rect r);

// Where the screens put a picture of the given length centred on a screen of the given
// length: half the difference, rounded as their twips are (half a pixel up).
int centredOrigin(int screen, int picture);

// Largest scale s ≥ 1, fractional too, at which w × h logical pixels fit roomW × roomH device
// pixels (1 when not even that fits: smaller screens cut the picture as they always have).
double fitScale(int roomW, int roomH, int w, int h);

// The same for a window showing the picture with its borders in the usable area.
double windowScale(Rect usable, Borders borders, int pictureWidth, int pictureHeight);

// The viewport of a window of windowW × windowH pixels that shows the logical area at scale,
// in its middle (black round it where the window is larger).
Viewport showing(PixelScale scale, Rect area, int windowW, int windowH);

// Where a window of w × h picture pixels goes (its picture's top-left corner) so that it sits,
// borders included, in the middle of the usable area.
WindowPoint centredWindow(Rect usable, Borders borders, int w, int h);

}  // namespace platform::sdl
