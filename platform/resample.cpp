// @file Resampling with an area average (shrinking) or Catmull-Rom (growing), separably, and
// the cache of built-in pictures at other sizes.
#include "platform/resample.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace platform {

namespace {

// The source pixels one output pixel reads along an axis, with their weights (summing to 1).
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// The Catmull-Rom kernel: weight 1 at distance 0, 0 at each whole distance, and nothing from 2 on;
// between 1 and 2 it dips below zero.
float catmullRom(double t) {
  t = std::abs(t);
  if (t < 1) return static_cast<float>((1.5 * t - 2.5) * t * t + 1);
  if (t < 2) return static_cast<float>(((-0.5 * t + 2.5) * t - 4) * t + 2);
  return 0;
}

// Output pixel i covers source [i·step, (i+1)·step): shrinking averages that area, growing
// interpolates around its centre.
Taps tapsFor(int i, int from, int to) {
  // Source pixels per output pixel: from 3 to 2 gives 1.5; from 2 to 4 gives 0.5.
  const double step = static_cast<double>(from) / to;
  Taps taps;
  if (step >= 1) {
    // Shrinking 3 to 2, pixel 0 covers [0, 1.5): source 0 weighs 1/1.5 ≈ 0.67 and source 1 weighs
    // 0.5/1.5 ≈ 0.33; pixel 1 covers [1.5, 3) with 0.33 and 0.67.
    const double a = i * step, b = (i + 1) * step;
    taps.first = static_cast<int>(std::floor(a));
    for (int j = taps.first; j < b; ++j) {
      taps.weights.push_back(static_cast<float>((std::min<double>(b, j + 1) - std::max<double>(a, j)) / step));
    }
  } else {
    // The output pixel's centre in source coordinates; growing 2 to 4, pixel 0 lands at -0.25, so
    // first is -2 and the four taps sit 1.75, 0.75, -0.25 and -1.25 away.
    const double centre = (i + 0.5) * step - 0.5;
    taps.first = static_cast<int>(std::floor(centre)) - 1;
    // Taps may fall outside the source; the passes clamp them to the edge pixel.
    for (int j = taps.first; j < taps.first + 4; ++j) taps.weights.push_back(catmullRom(centre - j));
  }
  return taps;
}

// Worked out once per axis; every row (or column) shares the same taps.
std::vector<Taps> axisTaps(int from, int to) {
  std::vector<Taps> all(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) all[static_cast<std::size_t>(i)] = tapsFor(i, from, to);
  return all;
}

// One channel-triple of floats per pixel, rows of `width`.
using Plane = std::vector<float>;

// The horizontal pass: each source row at the new width, kept as unrounded floats so the vertical
// pass rounds only once.
Plane resampleRows(const Canvas& src, int width) {
  const std::vector<Taps> taps = axisTaps(src.width(), width);
  Plane out(static_cast<std::size_t>(width) * src.height() * 3);
  for (int y = 0; y < src.height(); ++y) {
    const Pixel* row = src.row(y);
    float* o = out.data() + static_cast<std::size_t>(y) * width * 3;
    for (const Taps& t : taps) {
      float r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const Pixel p = row[std::clamp(t.first + static_cast<int>(k), 0, src.width() - 1)];
        r += t.weights[k] * pixelRed(p);
        g += t.weights[k] * pixelGreen(p);
        b += t.weights[k] * pixelBlue(p);
      }
      *o++ = r;
      *o++ = g;
      *o++ = b;
    }
  }
  return out;
}

// Negative Catmull-Rom weights can overshoot past 0 or 255, hence the clamp.
int channel(float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

}  // namespace

Canvas resample(const Canvas& src, int width, int height) {
  // Empty sizes or an empty source give an empty canvas.
  if (width <= 0 || height <= 0 || src.width() == 0 || src.height() == 0) return {};
  if (width == src.width() && height == src.height()) return src;
  // Rows are resampled first, then the vertical taps read down the columns of that plane.
  const Plane rows = resampleRows(src, width);
  const std::vector<Taps> taps = axisTaps(src.height(), height);
  Canvas out(width, height);
  for (int y = 0; y < height; ++y) {
    const Taps& t = taps[static_cast<std::size_t>(y)];
    Pixel* o = out.row(y);
    for (int x = 0; x < width; ++x) {
      float r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const int sy = std::clamp(t.first + static_cast<int>(k), 0, src.height() - 1);
        const float* p = rows.data() + (static_cast<std::size_t>(sy) * width + x) * 3;
        r += t.weights[k] * p[0];
        g += t.weights[k] * p[1];
        b += t.weights[k] * p[2];
      }
      // Only red, green and blue are read and written.
      o[x] = makePixel(channel(r), channel(g), channel(b));
    }
  }
  return out;
}

namespace {

using SizedKey = std::tuple<const Picture*, int, int>;

std::map<SizedKey, Canvas>& sizedCache() {
  static std::map<SizedKey, Canvas> cache;
  return cache;
}

}  // namespace

const Canvas& pixelsOf(const Picture& picture, int width, int height) {
  const Canvas& own = pixelsOf(picture);
  // At its own size the picture's own pixels are returned and nothing is added here.
  if (own.width() == width && own.height() == height) return own;
  auto& cache = sizedCache();
  const SizedKey key{&picture, width, height};
  auto found = cache.find(key);
  if (found == cache.end()) found = cache.emplace(key, resample(own, width, height)).first;
  return found->second;
}

void releaseScaledPixels(const Picture& picture) {
  auto& cache = sizedCache();
  // Keys sort by address first, so this range takes this picture's keys from sizes (-1, -1) up and
  // stops before any other picture's.
  cache.erase(cache.lower_bound({&picture, -1, -1}), cache.lower_bound({&picture + 1, -1, -1}));
}

}  // namespace platform
