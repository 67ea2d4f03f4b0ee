// @file The viewport arithmetic (see viewport.h).
#include "platform/sdl_shared/viewport.h"

#include <algorithm>

namespace platform::sdl {

namespace {

// Division rounding towards minus infinity (C++ rounds towards zero).
int floorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

WindowPoint toLogical(const Viewport& v, int wx, int wy) {
  return {v.x + floorDiv(wx, v.scale), v.y + floorDiv(wy, v.scale)};
}

Rect toWindow(const Viewport& v, Rect r) {
  return {(r.x - v.x) * v.scale, (r.y - v.y) * v.scale, r.w * v.scale, r.h * v.scale};
}

int centredOrigin(int screen, int picture) {
  return twipsToPixels(pixelsToTwips(screen - picture) / 2);
}

int windowScale(Rect usable, Borders borders, int pictureWidth, int pictureHeight) {
  const int roomW = usable.w - borders.left - borders.right;
  const int roomH = usable.h - borders.top - borders.bottom;
  return std::max(1, std::min(roomW / pictureWidth, roomH / pictureHeight));
}

WindowPoint centredWindow(Rect usable, Borders borders, int w, int h) {
  const int outerW = borders.left + w + borders.right;
  const int outerH = borders.top + h + borders.bottom;
  return {usable.x + floorDiv(usable.w - outerW, 2) + borders.left,
          usable.y + floorDiv(usable.h - outerH, 2) + borders.top};
}

}  // namespace platform::sdl
