// @file A shape control: an outline rectangle.
#pragma once

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/design.h"

namespace platform {

// An outline rectangle; its line of borderWidth pixels is centred on the edge.
class Shape : public Control {
 public:
  Shape(ControlHost& form, PictureBox* container, const ControlDesign& design);
  ColorRef borderColor() const { return borderColor_; }
  void setBorderColor(ColorRef color);
  int borderWidth() const { return borderWidth_; }
  bool receivesMouse() const override { return false; }
  void paint(Canvas& frame, const PixelScale& scale, Rect clip) const override;
  std::vector<Rect> paintedParts() const override;

 protected:
  Rect damageRect() const override;

 private:
  ColorRef borderColor_;
  int borderWidth_;
};

}  // namespace platform
