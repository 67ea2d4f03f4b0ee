// @file Rectangle arithmetic for the run time's pixel areas.
#include "platform/units.h"

#include <algorithm>

namespace platform {

// Overlap from the larger near edges and the smaller far edges: {0,0,10,10} with {5,5,10,10} gives
// {5,5,5,5}, and rectangles that only touch or lie apart give Rect{}.
Rect Rect::intersect(const Rect& o) const {
  const int x0 = std::max(x, o.x);
  const int y0 = std::max(y, o.y);
  const int x1 = std::min(x + w, o.x + o.w);
  const int y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// An operand of zero or negative size adds nothing, and two such operands give Rect{} rather than
// either one.
Rect Rect::unite(const Rect& o) const {
  if (o.empty()) return empty() ? Rect{} : *this;
  if (empty()) return o;
  const int x0 = std::min(x, o.x);
  const int y0 = std::min(y, o.y);
  const int x1 = std::max(x + w, o.x + o.w);
  const int y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform
