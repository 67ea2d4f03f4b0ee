// @file Label: wrapping its caption and painting the lines that fit.
#include "platform/label.h"

#include <algorithm>
#include <utility>

namespace platform {

Label::Label(ControlHost& form, PictureBox* container, const ControlDesign& design)
    : Control(form, container, design),
      caption_(design.caption),
      foreColor_(design.foreColor),
      font_(design.font),
      alignment_(design.alignment) {}

void Label::setCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  linesValid_ = false;
  invalidate();
}

const std::vector<std::string>& Label::visibleLines() const {
  const Rect r = pixelRect();
  if (!linesValid_ || r.w != linesWidth_ || r.h != linesHeight_) {
    lines_ = wrapText(font_, caption_, r.w);
    // Only whole lines show; a label shorter than one line still shows its first line, cut at
    // its bottom, so that labels sized to a small caption keep their text.
    const int fit = std::max(1, r.h / std::max(1, lineHeight(font_)));
    if (static_cast<int>(lines_.size()) > fit) lines_.resize(static_cast<std::size_t>(fit));
    if (lines_.size() == 1 && lines_.front().empty()) lines_.clear();
    linesValid_ = true;
    linesWidth_ = r.w;
    linesHeight_ = r.h;
  }
  return lines_;
}

void Label::paint(Canvas& frame, const PixelScale& scale, Rect clip) const {
  // Laid out in logical pixels; each line drawn at its device place in the font at scale.
  const Rect r = formPixelRect();
  const Rect area = scale.toDevice(r).intersect(clip);
  if (area.empty()) return;
  const int lh = lineHeight(font_);
  const Pixel color = toPixel(foreColor_);
  int y = r.y;
  for (const std::string& line : visibleLines()) {
    int x = r.x;
    if (alignment_ != Alignment::Left) {
      const int spare = r.w - textWidth(font_, line);
      x += alignment_ == Alignment::Center ? spare / 2 : spare;
    }
    drawText(frame, font_, line, scale.edge(x), scale.edge(y), color, area, scale.factor());
    y += lh;
  }
}

}  // namespace platform
