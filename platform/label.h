// @file A label control: wrapped text at a fixed size.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/design.h"
#include "platform/text.h"

namespace platform {

// A fixed-size transparent label; text wraps at spaces within the width, the pair
// line feed + carriage return (10, 13) is one line break, and only whole lines that fit show.
class Label : public Control {
 public:
  Label(ControlHost& form, PictureBox* container, const ControlDesign& design);
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  ColorRef foreColor() const { return foreColor_; }
  const FontSpec& font() const { return font_; }
  Alignment alignment() const { return alignment_; }
  // The lines the label shows, after wrapping and cutting to its height.
  const std::vector<std::string>& visibleLines() const;
  void paint(Canvas& frame, const PixelScale& scale, Rect clip) const override;

 private:
  std::string caption_;
  ColorRef foreColor_;
  FontSpec font_;
  Alignment alignment_;
  // Wrapping measures every word, so the result is kept until the caption or the size changes.
  mutable std::vector<std::string> lines_;
  mutable bool linesValid_ = false;
  mutable int linesWidth_ = 0, linesHeight_ = 0;  // pixel size the lines were made for
};

}  // namespace platform
