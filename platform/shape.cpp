// @file Shape: its outline and the pixels it may paint.
#include "platform/shape.h"

#include <algorithm>

namespace platform {

// The border width is clamped to at least 1, so a zero or negative design width still draws a line
// and gives the damage strips a positive edge.
Shape::Shape(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : Control(form, container, design),
      borderColor_(design.borderColor),
      borderWidth_(std::max(1, design.borderWidth)) {}

// The same colour again leaves the shape as it is, with no repaint.
void Shape::setBorderColor(ColorRef color) {
  if (color == borderColor_) return;
  borderColor_ = color;
  invalidate();
}

// Half the line lies outside the edge: a width of 5 reaches 2 pixels out, so the rectangle grows
// by 4 each way.
Rect Shape::damageRect() const {
  const Rect r = formPixelRect();
  const int out = borderWidth_ / 2;
  return {r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
}

std::vector<Rect> Shape::paintedParts() const {
  const Rect d = damageRect();
  // The strip width is capped at the shorter side, so strips never pass beyond a thin shape.
  const int edge = std::min(borderWidth_ + 1, std::min(d.w, d.h));  // a pixel to spare
  return {{d.x, d.y, d.w, edge},
          {d.x, d.y + d.h - edge, d.w, edge},
          {d.x, d.y, edge, d.h},
          {d.x + d.w - edge, d.y, edge, d.h}};
}

void Shape::paint(Canvas& frame, const PixelScale& scale, Rect clip) const {
  frame.frame(formPixelRect(), borderWidth_, toPixel(borderColor_), clip, scale);
}

}  // namespace platform
