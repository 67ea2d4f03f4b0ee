// @file How many device pixels one logical pixel covers, and the arithmetic both ways. The
// screens lay out in logical pixels; the frame, settling and presenting work in device pixels.
#pragma once

#include <cmath>

#include "platform/units.h"

namespace platform {

// Device edges are the logical edges times the scale, rounded: two rectangles that touch in
// logical pixels touch in device pixels too, with no gap and no overlap, at any scale.
class PixelScale {
 public:
  PixelScale() = default;
  explicit PixelScale(double factor) : factor_(factor > 0 && std::isfinite(factor) ? factor : 1) {}

  double factor() const { return factor_; }
  bool isOne() const { return factor_ == 1; }

  // Device position of a logical position (an edge, or a fractional point).
  double toDevice(double logical) const { return logical * factor_; }
  // Device edge of a whole logical edge.
  int edge(int logical) const { return isOne() ? logical : edgeAt(logical); }
  // The device edge nearest a fractional logical position (halves round up, as twips do).
  int edgeAt(double logical) const {
    return static_cast<int>(std::floor(logical * factor_ + 0.5));
  }
  // The device pixels that show logical rectangle r.
  Rect toDevice(Rect r) const {
    if (isOne()) return r;
    const int x0 = edge(r.x), y0 = edge(r.y);
    return {x0, y0, edge(r.x + r.w) - x0, edge(r.y + r.h) - y0};
  }
  // The logical pixel that device pixel d belongs to: the last x with edge(x) <= d.
  int toLogical(int device) const {
    if (isOne()) return device;
    int x = static_cast<int>(std::floor(device / factor_));
    while (edge(x + 1) <= device) ++x;
    while (edge(x) > device) --x;
    return x;
  }
  // The logical rectangle that covers device rectangle r (every pixel it touches).
  Rect toLogical(Rect r) const {
    if (isOne() || r.empty()) return r;
    const int x0 = toLogical(r.x), y0 = toLogical(r.y);
    return {x0, y0, toLogical(r.x + r.w - 1) + 1 - x0, toLogical(r.y + r.h - 1) + 1 - y0};
  }

  bool operator==(const PixelScale&) const = default;

 private:
  double factor_ = 1;
};

}  // namespace platform
