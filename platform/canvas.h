// @file A software 32-bit canvas and the picture type painted on it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/pixel_scale.h"
#include "platform/units.h"

namespace platform {

// A rectangle of 0x00RRGGBB pixels, rows top to bottom: its own (no padding), or a view of
// pixels that belong to someone else (a window surface, rows stride pixels apart).
class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Pixel fill = 0);
  // A view: draws straight into pixels it does not own; pixels() stays empty.
  static Canvas view(Pixel* pixels, int width, int height, int stridePixels);

  int width() const { return width_; }
  int height() const { return height_; }
  bool isView() const { return external_ != nullptr; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  Pixel* row(int y) { return base() + static_cast<std::size_t>(y) * stride_; }
  const Pixel* row(int y) const {
    return const_cast<Canvas*>(this)->base() + static_cast<std::size_t>(y) * stride_;
  }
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
  // SRCPAINT: every channel of the destination ORed with the source, whole picture at its size
  // (only the part inside clip).
  void blitOr(const Canvas& src, int x, int y, Rect clip);
  void blitOr(const Canvas& src, int x, int y) { blitOr(src, x, y, bounds()); }
  // One-pixel outline circle, centre and radius in pixels (fractional allowed), 8-connected.
  // A line wider than a pixel (a one-pixel line on a screen drawn at a larger scale) takes
  // every pixel whose centre lies within half of it from the circle.
  void circle(double cx, double cy, double radius, Pixel p, double lineWidth = 1);
  // The same circle moved by (dx, dy) whole pixels, only the pixels for which keep(x, y) is
  // true. Moved after its pixels are worked out, it has the same ones wherever it lands.
  template <typename Keep>
  void circleWhere(double cx, double cy, double radius, Pixel p, Keep keep, double lineWidth = 1,
                   int dx = 0, int dy = 0) {
    if (!circleDrawable(cx, cy, radius)) return;
    for (const auto& [px, py] : circlePixels(cx, cy, radius, lineWidth)) {
      const int x = px + dx;
      const int y = py + dy;
      if (x >= 0 && y >= 0 && x < width_ && y < height_ && keep(x, y)) row(y)[x] = p;
    }
  }
  bool circleDrawable(double cx, double cy, double radius) const;
  // A circle with a centre and radius a canvas of any size would draw (finite, radius ≥ 0).
  static bool circleDefined(double cx, double cy, double radius);
  // The pixels of that outline, each once (kept for circles drawn again and again).
  static const std::vector<std::pair<int, int>>& circlePixels(double cx, double cy, double radius,
                                                             double lineWidth = 1);
  // Outline of rectangle r with a line of lineWidth pixels centred on its edge. With a scale, r
  // and lineWidth are logical pixels and the outline is drawn at that scale (clip in device
  // pixels): each side is the logical band's device pixels, so sides meet as they do at 1.
  void frame(Rect r, int lineWidth, Pixel p, Rect clip, const PixelScale& scale = {});
  // Blends colour p through an 8-bit coverage mask (width × height) at (x, y), clipped.
  void blendMask(const std::uint8_t* mask, int maskW, int maskH, int x, int y, Pixel p, Rect clip);

  // Same size and pixels (a view compares by its pixels too).
  bool operator==(const Canvas& o) const;

 private:
  Pixel* base() { return external_ ? external_ : pixels_.data(); }

  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;  // pixels from one row to the next
  std::vector<Pixel> pixels_;
  Pixel* external_ = nullptr;
};

// A picture built into the program: a PNG in memory, decoded once on first use.
struct Picture {
  const char* id;
  const std::uint8_t* png;
  std::size_t size;
};

// The decoded pixels of a built-in picture (cached until released).
const Canvas& pixelsOf(const Picture& picture);
// Starts decoding a picture on another thread, so that its first pixelsOf finds it ready (or
// waits for the rest). Only where the port has threads (workerThreads in platform/backend.h); if
// one cannot be started after all, the picture is simply decoded when first needed.
void decodeAhead(const Picture& picture);
// Frees a picture's decoded pixels (a hidden screen's); the next pixelsOf decodes it again.
// References pixelsOf handed out for it are no longer valid.
void releasePixels(const Picture& picture);
// A built-in picture's size, read from its header where that can be done without decoding it.
Rect pictureBounds(const Picture& picture);
// Whether the picture's own pixels are decoded and kept now; releaseOwnPixels frees only them
// (its resampled sizes, platform/resample.h, stay).
bool pixelsKept(const Picture& picture);
void releaseOwnPixels(const Picture& picture);

// PNG reading and writing (tests, golden images, screenshots).
bool decodePng(std::span<const std::uint8_t> bytes, Canvas& out);
// Keeps the alpha channel in the top byte (0xAARRGGBB), for the window icon.
bool decodePngWithAlpha(std::span<const std::uint8_t> bytes, Canvas& out);
bool loadPng(const std::string& path, Canvas& out);
// Empty when the canvas is empty or encoding fails.
std::vector<std::uint8_t> encodePng(const Canvas& canvas);
bool savePng(const Canvas& canvas, const std::string& path);

}  // namespace platform
