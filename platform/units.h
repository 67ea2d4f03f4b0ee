// @file Units of the run time: twips, pixels and colours.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

// Every position and size the screens use is in twips; the screen has 15 to a pixel.
inline constexpr int kTwipsPerPixel = 15;

// Nearest pixel to a twip value (half a pixel rounds up, so 4300 twips is pixel 287).
inline int twipsToPixels(double twips) {
  return static_cast<int>(std::floor(twips / kTwipsPerPixel + 0.5));
}
inline constexpr double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

// A colour as the screens write it: red in the lowest byte, then green, then blue.
// A value with the top bit set names a system colour by its index.
using ColorRef = std::uint32_t;
// A canvas pixel: 0x00RRGGBB.
using Pixel = std::uint32_t;

inline constexpr ColorRef kSystemWindowBackground = 0x80000005u;
inline constexpr ColorRef kSystemWindowText = 0x80000008u;

inline constexpr ColorRef rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The canvas pixel for a colour; system colours map to the usual white window and black text.
inline constexpr Pixel toPixel(ColorRef c) {
  if (c & 0x80000000u) return c == kSystemWindowBackground ? 0x00FFFFFFu : 0x00000000u;
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

inline constexpr int pixelRed(Pixel p) { return static_cast<int>((p >> 16) & 0xFF); }
inline constexpr int pixelGreen(Pixel p) { return static_cast<int>((p >> 8) & 0xFF); }
inline constexpr int pixelBlue(Pixel p) { return static_cast<int>(p & 0xFF); }
inline constexpr Pixel makePixel(int r, int g, int b) {
  return (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) |
         static_cast<Pixel>(b & 0xFF);
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  Rect intersect(const Rect& o) const;
  Rect unite(const Rect& o) const;  // bounding box; an empty side is ignored
  bool operator==(const Rect&) const = default;
};

}  // namespace platform
