// @file Controls: place, visibility and invalidation.
#include "platform/control.h"

#include <algorithm>

namespace platform {

Control::Control(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : form_(form),
      container_(container),
      kind_(design.kind),
      name_(design.name),
      index_(design.index),
      left_(design.left),
      top_(design.top),
      width_(design.width),
      height_(design.height),
      visible_(design.visible) {}

void Control::move(double left, double top, double width, double height) {
  // Invalidated both before and after the change, so the old area and the new one are both
  // repainted; a negative width or height is stored as zero.
  invalidate();
  left_ = left;
  top_ = top;
  width_ = std::max(0.0, width);
  height_ = std::max(0.0, height);
  invalidate();
}

void Control::setVisible(bool visible) {
  // Setting the same visibility again returns here, so no repaint is asked for.
  if (visible == visible_) return;
  visible_ = visible;
  invalidate();
}

Rect Control::pixelRect() const {
  return {twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(width_), twipsToPixels(height_)};
}

// Reports damageRect, which a subclass may widen beyond formPixelRect for thick outlines.
void Control::invalidate() const { form_.invalidate(damageRect()); }

}  // namespace platform
