// @file Image: changing and painting its picture.
#include "platform/image.h"

namespace platform {

Image::Image(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : Control(form, container, design), picture_(design.picture), tag_(design.tag) {}

void Image::setPicture(const Picture* picture) {
  if (picture == picture_) return;
  picture_ = picture;
  invalidate();
}

void Image::paint(Canvas& frame, int originX, int originY, Rect clip) const {
  if (!picture_) return;
  const Rect r = offset(pixelRect(), originX, originY);
  frame.blit(pixelsOf(*picture_), r.x, r.y, r.intersect(clip));
}

}  // namespace platform
