// @file A software 32-bit canvas and the picture type painted on it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/units.h"

namespace platform {

// A rectangle of 0x00RRGGBB pixels, rows top to bottom, no padding.
class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Pixel fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  Pixel* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  Pixel at(int x, int y) const { return row(y)[x]; }
  void set(int x, int y, Pixel p) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) row(y)[x] = p;
  }
  std::vector<Pixel>& pixels() { return pixels_; }
  const std::vector<Pixel>& pixels() const { return pixels_; }

  void fill(Pixel p);
  void fillRect(Rect r, Pixel p);  // clipped
  // Opaque copy of src with its top-left at (x, y), clipped to clip (and to this canvas).
  void blit(const Canvas& src, int x, int y, Rect clip);
  void blit(const Canvas& src, int x, int y) { blit(src, x, y, bounds()); }
  // SRCPAINT: every channel of the destination ORed with the source, whole picture at its size.
  void blitOr(const Canvas& src, int x, int y);
  // One-pixel outline circle, centre and radius in pixels (fractional allowed), 8-connected.
  void circle(double cx, double cy, double radius, Pixel p);
  // Outline of rectangle r with a line of lineWidth pixels centred on its edge.
  void frame(Rect r, int lineWidth, Pixel p, Rect clip);
  // Blends colour p through an 8-bit coverage mask (width × height) at (x, y), clipped.
  void blendMask(const std::uint8_t* mask, int maskW, int maskH, int x, int y, Pixel p, Rect clip);

  bool operator==(const Canvas& o) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

// A picture built into the program: a PNG in memory, decoded once on first use.
struct Picture {
  const char* id;
  const std::uint8_t* png;
  std::size_t size;
};

// The decoded pixels of a built-in picture (cached for the whole run).
const Canvas& pixelsOf(const Picture& picture);

// PNG reading and writing (tests, golden images, screenshots).
bool decodePng(std::span<const std::uint8_t> bytes, Canvas& out);
// Keeps the alpha channel in the top byte (0xAARRGGBB), for the window icon.
bool decodePngWithAlpha(std::span<const std::uint8_t> bytes, Canvas& out);
bool loadPng(const std::string& path, Canvas& out);
// Empty when the canvas is empty or encoding fails.
std::vector<std::uint8_t> encodePng(const Canvas& canvas);
bool savePng(const Canvas& canvas, const std::string& path);

}  // namespace platform
