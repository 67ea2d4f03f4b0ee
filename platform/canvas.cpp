// @file The software canvas: fills, copies, the OR blit, circles, frames and text masks.
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

Canvas::Canvas(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_(width_),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

Canvas Canvas::view(Pixel* pixels, int width, int height, int stridePixels) {
  Canvas c;
  if (!pixels || width <= 0 || height <= 0 || stridePixels < width) return c;
  c.width_ = width;
  c.height_ = height;
  c.stride_ = stridePixels;
  c.external_ = pixels;
  return c;
}

bool Canvas::operator==(const Canvas& o) const {
  if (width_ != o.width_ || height_ != o.height_) return false;
  const std::size_t bytes = static_cast<std::size_t>(width_) * sizeof(Pixel);
  for (int y = 0; y < height_; ++y) {
    if (bytes != 0 && std::memcmp(row(y), o.row(y), bytes) != 0) return false;
  }
  return true;
}

void Canvas::fill(Pixel p) { fillRect(bounds(), p); }

void Canvas::fillRect(Rect r, Pixel p) {
  r = r.intersect(bounds());
  for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(row(y) + r.x, r.w, p);
}

void Canvas::blit(const Canvas& src, int x, int y, Rect clip) {
  const Rect target = Rect{x, y, src.width(), src.height()}.intersect(clip).intersect(bounds());
  if (target.empty()) return;
  const std::size_t bytes = static_cast<std::size_t>(target.w) * sizeof(Pixel);
  for (int ty = target.y; ty < target.y + target.h; ++ty) {
    std::memcpy(row(ty) + target.x, src.row(ty - y) + (target.x - x), bytes);
  }
}

// Built for AVX2 as well as the baseline: a tick ORs a thousand small pictures, and wider
// registers take a body segment's 20-pixel row in three steps instead of five. The choice is made
// at load time through an ELF ifunc, which Windows executables do not have.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(_WIN32)
__attribute__((target_clones("avx2", "default")))
#endif
void Canvas::blitOr(const Canvas& src, int x, int y, Rect clip) {
  const Rect target = Rect{x, y, src.width(), src.height()}.intersect(clip).intersect(bounds());
  if (target.empty()) return;
  if (&src == this) {
    // Onto itself the rows may overlap: keep the plain pixel-by-pixel order.
    for (int ty = target.y; ty < target.y + target.h; ++ty) {
      Pixel* d = row(ty) + target.x;
      const Pixel* s = src.row(ty - y) + (target.x - x);
      for (int i = 0; i < target.w; ++i) d[i] |= s[i];
    }
    return;
  }
  // The game ORs a thousand small pictures a tick: stepping row pointers held in locals spares
  // reloading the canvas's size and data after every store, and two distinct canvases never
  // overlap, which lets the compiler vectorise each row without an overlap check.
  const std::size_t dstStride = static_cast<std::size_t>(stride_);
  const std::size_t srcStride = static_cast<std::size_t>(src.stride_);
  Pixel* d = row(target.y) + target.x;
  const Pixel* s = src.row(target.y - y) + (target.x - x);
  for (int r = 0; r < target.h; ++r, d += dstStride, s += srcStride) {
    Pixel* __restrict out = d;
    const Pixel* __restrict in = s;
    for (int i = 0; i < target.w; ++i) out[i] |= in[i];
  }
}

namespace {

// Nearest whole pixel to v, with exact halves rounded towards the centre c. Rounding both
// sides of the centre the same way keeps the outline symmetric when the centre is whole or
// half-way between pixels (which twips centres often are).
int nearestTowards(double v, double c) {
  return v >= c ? static_cast<int>(std::ceil(v - 0.5)) : static_cast<int>(std::floor(v + 0.5));
}

using Outline = std::vector<std::pair<int, int>>;

// The pixels of a one-pixel outline circle, each once. Scanning columns alone leaves gaps where
// the arc is steep and scanning rows alone where it is flat; the union of the two is connected.
Outline outlinePixels(double cx, double cy, double radius) {
  Outline points;
  const double r2 = radius * radius;
  const int x0 = static_cast<int>(std::ceil(cx - radius));
  const int x1 = static_cast<int>(std::floor(cx + radius));
  if (x1 < x0) {
    points.emplace_back(nearestTowards(cx, cx), nearestTowards(cy, cy));
    return points;
  }
  std::vector<std::pair<int, int>> columnRows;  // (upper, lower) row per column
  columnRows.resize(static_cast<std::size_t>(x1 - x0 + 1));
  for (int x = x0; x <= x1; ++x) {
    const double d = std::sqrt(std::max(0.0, r2 - (x - cx) * (x - cx)));
    const int upper = nearestTowards(cy - d, cy);
    const int lower = nearestTowards(cy + d, cy);
    columnRows[static_cast<std::size_t>(x - x0)] = {upper, lower};
    points.emplace_back(x, upper);
    if (lower != upper) points.emplace_back(x, lower);
  }
  auto fromColumns = [&](int x, int y) {
    if (x < x0 || x > x1) return false;
    const auto& [upper, lower] = columnRows[static_cast<std::size_t>(x - x0)];
    return y == upper || y == lower;
  };
  const int y0 = static_cast<int>(std::ceil(cy - radius));
  const int y1 = static_cast<int>(std::floor(cy + radius));
  for (int y = y0; y <= y1; ++y) {
    const double d = std::sqrt(std::max(0.0, r2 - (y - cy) * (y - cy)));
    const int left = nearestTowards(cx - d, cx);
    const int right = nearestTowards(cx + d, cx);
    if (!fromColumns(left, y)) points.emplace_back(left, y);
    if (right != left && !fromColumns(right, y)) points.emplace_back(right, y);
  }
  return points;
}

// A ring lineWidth pixels wide: every pixel whose centre lies within half of it from the circle
// (at least the one nearest the centre, for a circle smaller than its line).
Outline bandPixels(double cx, double cy, double radius, double lineWidth) {
  Outline points;
  const double inner = std::max(0.0, radius - lineWidth / 2);
  const double outer = radius + lineWidth / 2;
  const int y0 = static_cast<int>(std::ceil(cy - outer));
  const int y1 = static_cast<int>(std::floor(cy + outer));
  for (int y = y0; y <= y1; ++y) {
    const double dy2 = (y - cy) * (y - cy);
    const double reach = std::sqrt(std::max(0.0, outer * outer - dy2));
    const double hole = inner * inner > dy2 ? std::sqrt(inner * inner - dy2) : -1;
    for (int x = static_cast<int>(std::ceil(cx - reach)); x <= cx + reach; ++x) {
      if (hole >= 0 && std::abs(x - cx) < hole) continue;
      points.emplace_back(x, y);
    }
  }
  if (points.empty()) points.emplace_back(nearestTowards(cx, cx), nearestTowards(cy, cy));
  return points;
}

// The game draws the same rings tick after tick (zones stay put, the pulse has six radii), and
// an outline costs a square root per pixel: keep the outlines of recent circles.
constexpr std::size_t kOutlineCacheLimit = 2048;

struct OutlineKey {
  double cx, cy, radius, lineWidth;
  bool operator==(const OutlineKey&) const = default;
};

struct OutlineKeyHash {
  std::size_t operator()(const OutlineKey& k) const {
    const std::hash<double> h;
    return h(k.cx) ^ (h(k.cy) * 0x9E3779B97F4A7C15ull) ^ (h(k.radius) * 0xC2B2AE3D27D4EB4Full) ^
           (h(k.lineWidth) * 0x165667B19E3779F9ull);
  }
};

}  // namespace

const Outline& Canvas::circlePixels(double cx, double cy, double radius, double lineWidth) {
  thread_local std::unordered_map<OutlineKey, Outline, OutlineKeyHash> cache;
  if (!(lineWidth > 1)) lineWidth = 1;
  const OutlineKey key{cx, cy, radius, lineWidth};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  if (cache.size() >= kOutlineCacheLimit) cache.clear();
  Outline pixels = lineWidth > 1 ? bandPixels(cx, cy, radius, lineWidth)
                                 : outlinePixels(cx, cy, radius);
  return cache.emplace(key, std::move(pixels)).first->second;
}

bool Canvas::circleDefined(double cx, double cy, double radius) {
  return radius >= 0 && std::isfinite(cx) && std::isfinite(cy) && std::isfinite(radius);
}

bool Canvas::circleDrawable(double cx, double cy, double radius) const {
  return circleDefined(cx, cy, radius) && width_ != 0 && height_ != 0;
}

void Canvas::circle(double cx, double cy, double radius, Pixel p, double lineWidth) {
  if (!circleDrawable(cx, cy, radius)) return;
  for (const auto& [x, y] : circlePixels(cx, cy, radius, lineWidth)) set(x, y, p);
}

void Canvas::frame(Rect r, int lineWidth, Pixel p, Rect clip, const PixelScale& scale) {
  if (r.empty() || lineWidth <= 0) return;
  clip = clip.intersect(bounds());
  const int before = lineWidth / 2;  // the line's pixels outside its edge's own pixel row/column
  const int after = (lineWidth - 1) / 2;
  const int left = r.x - before;
  const int top = r.y - before;
  const int right = r.x + r.w - 1 + after;  // inclusive
  const int bottom = r.y + r.h - 1 + after;
  const int outerW = right - left + 1;
  const int outerH = bottom - top + 1;
  const Rect sides[] = {{left, top, outerW, lineWidth},
                        {left, r.y + r.h - 1 - before, outerW, lineWidth},
                        {left, top, lineWidth, outerH},
                        {r.x + r.w - 1 - before, top, lineWidth, outerH}};
  for (const Rect& side : sides) fillRect(scale.toDevice(side).intersect(clip), p);
}

void Canvas::blendMask(const std::uint8_t* mask, int maskW, int maskH, int x, int y, Pixel p,
                       Rect clip) {
  const Rect target = Rect{x, y, maskW, maskH}.intersect(clip).intersect(bounds());
  if (target.empty()) return;
  const unsigned pr = static_cast<unsigned>(pixelRed(p));
  const unsigned pg = static_cast<unsigned>(pixelGreen(p));
  const unsigned pb = static_cast<unsigned>(pixelBlue(p));
  for (int ty = target.y; ty < target.y + target.h; ++ty) {
    Pixel* d = row(ty) + target.x;
    const std::uint8_t* m = mask + static_cast<std::size_t>(ty - y) * maskW + (target.x - x);
    for (int i = 0; i < target.w; ++i) {
      const unsigned a = m[i];
      if (a == 0) continue;
      if (a == 255) {
        d[i] = p;
        continue;
      }
      const unsigned inv = 255 - a;
      const Pixel q = d[i];
      const unsigned r = (((q >> 16) & 0xFF) * inv + pr * a + 127) / 255;
      const unsigned g = (((q >> 8) & 0xFF) * inv + pg * a + 127) / 255;
      const unsigned b = ((q & 0xFF) * inv + pb * a + 127) / 255;
      d[i] = (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace platform
