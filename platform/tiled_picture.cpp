// @file Tiled pictures: made from pixels, painted back, and the built-in pictures kept so.
#include "platform/tiled_picture.h"

#include <algorithm>
#include <map>

namespace platform {

// Tiles are added row by row, so tile (tx, ty) sits at ty × wide_ + tx, the order paintOn reads
// them in; a picture 100 wide has 7 tiles across.
TiledPicture::TiledPicture(const Canvas& pixels)
    : width_(pixels.width()),
      height_(pixels.height()),
      wide_((pixels.width() + kTile - 1) / kTile) {
  const int high = (height_ + kTile - 1) / kTile;
  tiles_.reserve(static_cast<std::size_t>(wide_) * high);
  for (int ty = 0; ty < high; ++ty) {
    for (int tx = 0; tx < wide_; ++tx) addTile(pixels, tx, ty);
  }
  // The palettes and indices grew by unknown amounts, so their spare capacity is dropped.
  palettes_.shrink_to_fit();
  indices_.shrink_to_fit();
}

// Edge tiles cover only the part inside the picture. The colours are sorted and made unique, so
// the palette is sorted and lower_bound finds each pixel's index. A tile has at most 256 pixels,
// so 8 bits always suffice; 3 colours take 2 bits.
void TiledPicture::addTile(const Canvas& pixels, int tx, int ty) {
  const Rect area = Rect{tx * kTile, ty * kTile, kTile, kTile}.intersect(pixels.bounds());
  std::vector<Pixel> colours;
  for (int y = area.y; y < area.y + area.h; ++y) {
    colours.insert(colours.end(), pixels.row(y) + area.x, pixels.row(y) + area.x + area.w);
  }
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  Tile t;
  t.palette = static_cast<std::uint32_t>(palettes_.size());
  t.indices = static_cast<std::uint32_t>(indices_.size());
  const std::size_t n = colours.size();
  t.bits = n <= 1 ? 0 : n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
  palettes_.insert(palettes_.end(), colours.begin(), colours.end());
  tiles_.push_back(t);
  // A one-colour tile stores no indices; paintRow fills from palette[0] without reading them.
  if (t.bits == 0) return;
  // Every tile holds a whole tile's indices, so a pixel's place is the same in each.
  indices_.resize(indices_.size() + kTile * kTile * t.bits / 8, 0);
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const auto index = static_cast<unsigned>(
          std::lower_bound(colours.begin(), colours.end(), pixels.at(x, y)) - colours.begin());
      // Each bit count divides 8, so no index straddles two bytes. Pixel (3, 2) of a 4-bit tile is
      // at bit (2 × 16 + 3) × 4 = 140: byte 17, shifted by 4.
      const int bit = ((y - area.y) * kTile + (x - area.x)) * t.bits;
      indices_[t.indices + static_cast<std::size_t>(bit / 8)] |=
          static_cast<std::uint8_t>(index << (bit % 8));
    }
  }
}

void TiledPicture::paintRow(const Tile& t, int py, int px0, int px1, Pixel* out) const {
  const Pixel* palette = palettes_.data() + t.palette;
  if (t.bits == 0) {
    std::fill(out, out + (px1 - px0), palette[0]);
    return;
  }
  const std::uint8_t* indices = indices_.data() + t.indices;
  const unsigned mask = (1u << t.bits) - 1;
  for (int px = px0; px < px1; ++px) {
    const int bit = (py * kTile + px) * t.bits;
    *out++ = palette[(indices[bit / 8] >> (bit % 8)) & mask];
  }
}

// Each clipped row is split at tile boundaries: the run from sx ends at the next multiple of kTile
// or at the target's right edge, and each run is painted from one tile.
void TiledPicture::paintOn(Canvas& canvas, int x, int y, Rect clip) const {
  const Rect target = Rect{x, y, width_, height_}.intersect(clip).intersect(canvas.bounds());
  for (int cy = target.y; cy < target.y + target.h; ++cy) {
    const int sy = cy - y;
    const Tile* tileRow = tiles_.data() + static_cast<std::size_t>(sy / kTile) * wide_;
    for (int sx = target.x - x; sx < target.x + target.w - x;) {
      const int end = std::min(target.x + target.w - x, (sx / kTile + 1) * kTile);
      paintRow(tileRow[sx / kTile], sy % kTile, sx % kTile, sx % kTile + (end - sx),
               canvas.row(cy) + x + sx);
      sx = end;
    }
  }
}

namespace {

// Keyed by address, as the decoded pictures are (png.cpp): a map never moves what it holds.
std::map<const Picture*, TiledPicture>& tiledCache() {
  static std::map<const Picture*, TiledPicture> cache;
  return cache;
}

}  // namespace

// pixelsKept is read before pixelsOf, so pixels already kept for other uses stay and only those
// decoded for this call are let go.
const TiledPicture& tiledPixelsOf(const Picture& picture) {
  auto& cache = tiledCache();
  if (auto found = cache.find(&picture); found != cache.end()) return found->second;
  const bool kept = pixelsKept(picture);
  TiledPicture tiled(pixelsOf(picture));
  if (!kept) releaseOwnPixels(picture);
  return cache.emplace(&picture, std::move(tiled)).first->second;
}

void releaseTiledPixels(const Picture& picture) { tiledCache().erase(&picture); }

}  // namespace platform
