// @file A picture kept small: in tiles, each with the few colours it uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace platform {

// The pixels of a picture in 16 × 16 tiles, each with its own palette and, per pixel, an index
// of as many bits as the palette needs (none for a tile of one colour). Nothing is lost: painted,
// it gives the very pixels it was made from. A smooth background keeps about a fifth of its
// 32-bit size, for a lookup a pixel where it is painted.
class TiledPicture {
 public:
  static constexpr int kTile = 16;

  explicit TiledPicture(const Canvas& pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  Rect bounds() const { return {0, 0, width_, height_}; }
  // As Canvas::blit: an opaque copy with its top-left at (x, y), only inside clip.
  void paintOn(Canvas& canvas, int x, int y, Rect clip) const;
  std::size_t bytes() const {
    return tiles_.size() * sizeof(Tile) + palettes_.size() * sizeof(Pixel) + indices_.size();
  }

 private:
  struct Tile {
    std::uint32_t palette = 0;  // its first colour in palettes_
    std::uint32_t indices = 0;  // its first byte in indices_
    std::uint8_t bits = 0;      // per pixel: 0, 1, 2, 4 or 8
  };
  void addTile(const Canvas& pixels, int tx, int ty);
  // Row py of tile t, pixels px0 up to px1, written to out.
  void paintRow(const Tile& t, int py, int px0, int px1, Pixel* out) const;

  int width_ = 0, height_ = 0;
  int wide_ = 0;  // tiles across
  std::vector<Tile> tiles_;
  std::vector<Pixel> palettes_;
  std::vector<std::uint8_t> indices_;
};

// A built-in picture at its own size in that form: made once from its decoded pixels, which are
// then let go unless they were kept already, and kept until releasePixels(picture).
const TiledPicture& tiledPixelsOf(const Picture& picture);
// Frees it (releasePixels does, with the picture's other forms).
void releaseTiledPixels(const Picture& picture);

}  // namespace platform
