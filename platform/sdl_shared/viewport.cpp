// @file The viewport arithmetic (see viewport.h).
#include "platform/sdl_shared/viewport.h"

#include <algorithm>

namespace platform::sdl {

namespace {

// Division rounding towards minus infinity (C++ rounds towards zero).
int floorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

// Adding the viewport's origin turns the window pixel into the frame's device pixel, which the
// scale maps back to a logical one; with a margin the origin is negative, so a margin pixel maps
// to a device pixel left of or above the frame.
WindowPoint toLogical(const Viewport& v, int wx, int wy) {
  return {v.scale.toLogical(v.x + wx), v.scale.toLogical(v.y + wy)};
}

Rect toWindow(const Viewport& v, Rect r) {
  const Rect d = v.scale.toDevice(r);
  return {d.x - v.x, d.y - v.y, d.w, d.h};
}

// The difference is halved in twips rather than whole pixels, so an odd difference rounds as the
// screens' twips do instead of being cut down by integer division.
int centredOrigin(int screen, int picture) {
  return twipsToPixels(pixelsToTwips(screen - picture) / 2);
}

// The smaller of the two ratios wins, e.g. room 1920 × 1080 for 640 × 480 gives min(3.0, 2.25) =
// 2.25. An empty picture gives 1 instead of dividing by zero.
double fitScale(int roomW, int roomH, int w, int h) {
  if (w <= 0 || h <= 0) return 1;
  return std::max(1.0, std::min(static_cast<double>(roomW) / w, static_cast<double>(roomH) / h));
}

double windowScale(Rect usable, Borders borders, int pictureWidth, int pictureHeight) {
  return fitScale(usable.w - borders.left - borders.right, usable.h - borders.top - borders.bottom,
                  pictureWidth, pictureHeight);
}

// The origin is the area's device corner less half the spare room, floored: a window 1000 wide
// over 800 device pixels at d.x 0 gives x = -100, a black margin of 100.
Viewport showing(PixelScale scale, Rect area, int windowW, int windowH) {
  const Rect d = scale.toDevice(area);
  return {scale, d.x - floorDiv(windowW - d.w, 2), d.y - floorDiv(windowH - d.h, 2)};
}

// The outer window, borders included, is centred, then moved in by the left and top borders to
// reach its picture's corner.
WindowPoint centredWindow(Rect usable, Borders borders, int w, int h) {
  const int outerW = borders.left + w + borders.right;
  const int outerH = borders.top + h + borders.bottom;
  return {usable.x + floorDiv(usable.w - outerW, 2) + borders.left,
          usable.y + floorDiv(usable.h - outerH, 2) + borders.top};
}

}  // namespace platform::sdl
