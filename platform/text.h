// @file Text rendering in the screens' fonts (Arial metrics, from a built-in free face).
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// Returns the area it may have touched (before clipping), for repainting. At a scale other
// than 1 the font is rendered at that many times its size (x, y and clip are then device
// pixels), so that text on a larger screen is drawn for its pixels, not enlarged.
Rect drawText(Canvas& canvas, const FontSpec& font, std::string_view utf8, int x, int y,
              Pixel color, Rect clip, double scale = 1);
// The area drawText would report, without drawing.
Rect textBounds(const FontSpec& font, std::string_view utf8, int x, int y, double scale = 1);

// Breaks a text into lines no wider than width pixels: at spaces, and at line breaks (the pair
// 10 13, or 13 10, or a lone 10). A word wider than width keeps a line to itself.
std::vector<std::string> wrapText(const FontSpec& font, std::string_view utf8, int width);

}  // namespace platform
