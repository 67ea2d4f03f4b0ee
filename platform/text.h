// @file Text rendering in the screens' fonts (Arial metrics, from a built-in free face).
#pragma once

#include <string>
#include <string_view>

#include "platform/canvas.h"

namespace platform {

struct FontSpec {
  std::string name = "Arial";
  double sizePoints = 8.25;  // points at 96 dpi: 36 pt is 48 pixels
  bool operator==(const FontSpec&) const = default;
};

// Em size in pixels for a point size at 96 dpi (26.25 pt → 35 px).
int fontPixelSize(double points);

// Height of one text cell (ascent + descent) in pixels.
int lineHeight(const FontSpec& font);
// Advance width of a UTF-8 text in pixels.
int textWidth(const FontSpec& font, std::string_view utf8);
// Draws one line of UTF-8 text with its cell's top-left at (x, y), antialiased, clipped.
void drawText(Canvas& canvas, const FontSpec& font, std::string_view utf8, int x, int y,
              Pixel color, Rect clip);

}  // namespace platform
