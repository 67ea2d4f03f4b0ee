// @file The copy onto the desktop window's surface (see presenting.h).
#include "platform/sdl/presenting.h"

#include <cstdint>
#include <cstring>

namespace platform::sdl {

// Copies the part of srcRect that lies in both the canvas and dstArea into the buffer, one
// row-sized memcpy per line.
void copyBlock(const Canvas& src, Rect srcRect, void* dst, int dstPitch, Rect dstArea) {
  const Rect block = srcRect.intersect(src.bounds()).intersect(dstArea);
  if (block.empty()) return;
  auto* base = static_cast<std::uint8_t*>(dst);
  const std::size_t rowBytes = std::size_t(block.w) * sizeof(Pixel);
  for (int y = block.y; y < block.y + block.h; ++y) {
    // The pitch is in bytes, so each row's offset is taken on the byte pointer. Places are counted
    // from dstArea's corner: frame column 10 with dstArea.x at -4 lands at buffer column 14.
    auto* out = reinterpret_cast<Pixel*>(base + std::size_t(y - dstArea.y) * dstPitch) +
                (block.x - dstArea.x);
    std::memcpy(out, src.row(y) + block.x, rowBytes);
  }
}

}  // namespace platform::sdl
