// @file Image: changing and painting its picture.
#include "platform/image.h"

#include "platform/resample.h"

namespace platform {

Image::Image(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : Control(form, container, design), picture_(design.picture), tag_(design.tag) {}

void Image::setPicture(const Picture* picture) {
  if (picture == picture_) return;
  picture_ = picture;
  invalidate();
}

void Image::paint(Canvas& frame, const PixelScale& scale, Rect clip) const {
  if (!picture_) return;
  const Rect place = formPixelRect();
  const Canvas& own = pixelsOf(*picture_);
  // The picture at its own size from the control's top-left, cut at the control's edges.
  const Rect shown = scale.toDevice({place.x, place.y, own.width(), own.height()});
  frame.blit(pixelsOf(*picture_, shown.w, shown.h), shown.x, shown.y,
             scale.toDevice(place).intersect(clip));
}

}  // namespace platform
