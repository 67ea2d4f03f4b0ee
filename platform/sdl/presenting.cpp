// @file The scaled copy onto the desktop window's surface (see presenting.h).
#include "platform/sdl/presenting.h"

#include <algorithm>
#include <cstring>

namespace platform::sdl {

namespace {

// Enlarged pixels dx0..dx1 of one source row: a cut first and last pixel, whole ones between.
// Walking source pixels (not dividing per screen pixel) keeps a 4K present cheap.
void enlargeRow(const Pixel* in, int dx0, int dx1, int scale, Pixel* out) {
  int dx = dx0;
  const Pixel* s = in + dx0 / scale;
  if (dx % scale != 0) {
    const int end = std::min((dx / scale + 1) * scale, dx1);
    for (const Pixel p = *s++; dx < end; ++dx) *out++ = p;
  }
  const int whole = (dx1 - dx) / scale;
  auto repeat = [&]<int kScale>() {
    for (int i = 0; i < whole; ++i, out += kScale) {
      for (int k = 0; k < kScale; ++k) out[k] = s[i];
    }
  };
  switch (scale) {
    case 2:
      repeat.operator()<2>();
      break;
    case 3:
      repeat.operator()<3>();
      break;
    case 4:
      repeat.operator()<4>();
      break;
    default:
      for (int i = 0; i < whole; ++i) out = std::fill_n(out, scale, s[i]);
  }
  s += whole;
  dx += whole * scale;
  for (; dx < dx1; ++dx) *out++ = *s;
}

}  // namespace

int displayScale(int width, int height, int pictureWidth, int pictureHeight) {
  return std::max(1, std::min(width / pictureWidth, height / pictureHeight));
}

void copyScaled(const Canvas& src, Rect srcRect, int scale, void* dst, int dstPitch, Rect dstArea) {
  const int sx0 = std::max(srcRect.x, 0);
  const int sy0 = std::max(srcRect.y, 0);
  const int sx1 = std::min(srcRect.x + srcRect.w, src.width());
  const int sy1 = std::min(srcRect.y + srcRect.h, src.height());
  // The same block in enlarged pixels, cut to the buffer's area.
  const int dx0 = std::max(sx0 * scale, dstArea.x);
  const int dy0 = std::max(sy0 * scale, dstArea.y);
  const int dx1 = std::min(sx1 * scale, dstArea.x + dstArea.w);
  const int dy1 = std::min(sy1 * scale, dstArea.y + dstArea.h);
  if (dx0 >= dx1 || dy0 >= dy1) return;

  auto* base = static_cast<std::uint8_t*>(dst);
  // Start of the block's span in the buffer row that holds enlarged row y.
  auto dstAt = [&](int y) {
    return reinterpret_cast<Pixel*>(base + std::size_t(y - dstArea.y) * dstPitch) +
           (dx0 - dstArea.x);
  };
  const std::size_t rowBytes = std::size_t(dx1 - dx0) * sizeof(Pixel);
  for (int dy = dy0; dy < dy1;) {
    const Pixel* in = src.row(dy / scale);
    Pixel* out = dstAt(dy);
    if (scale == 1) {
      std::memcpy(out, in + dx0, rowBytes);
    } else {
      enlargeRow(in, dx0, dx1, scale, out);
    }
    // The other rows of an enlarged pixel repeat the first.
    const int next = std::min((dy / scale + 1) * scale, dy1);
    for (int y = dy + 1; y < next; ++y) std::memcpy(dstAt(y), dstAt(dy), rowBytes);
    dy = next;
  }
}

}  // namespace platform::sdl
