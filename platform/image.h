// @file An image control: a picture at its place.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/design.h"

namespace platform {

// Paints its picture at the picture's own size from the control's top-left, cut at the control's
// edges; with no picture it paints nothing.
class Image : public Control {
 public:
  Image(ControlHost& form, PictureBox* container, const ControlDesign& design);
  const Picture* picture() const { return picture_; }
  // Asks for a repaint only when the pointer differs from the current one.
  void setPicture(const Picture* picture);
  const std::string& tag() const { return tag_; }
  void paint(Canvas& frame, const PixelScale& scale, Rect clip) const override;

 private:
  const Picture* picture_;
  std::string tag_;
};

}  // namespace platform
