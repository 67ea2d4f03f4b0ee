// @file PNG reading and writing through libpng's simplified API, and the built-in picture cache.
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/resample.h"

namespace platform {
namespace {

// Larger pictures are refused rather than allocated: ours are at most 800 × 600, and a corrupt
// header must not make us reserve gigabytes.
constexpr std::uint64_t kMaxPixels = 16u * 1024u * 1024u;

// Decodes any PNG to 8-bit RGBA rows; false (and out untouched) on any libpng error.
bool decodeRgba(std::span<const std::uint8_t> bytes, int& width, int& height,
                std::vector<std::uint8_t>& rgba) {
  if (bytes.empty()) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    png_image_free(&image);
    return false;
  }
  if (image.width == 0 || image.height == 0 ||
      static_cast<std::uint64_t>(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgba = std::move(buffer);
  png_image_free(&image);
  return true;
}

template <typename ToPixel>
bool decodeWith(std::span<const std::uint8_t> bytes, Canvas& out, ToPixel toPixel) {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  if (!decodeRgba(bytes, width, height, rgba)) return false;
  Canvas canvas(width, height);
  const std::uint8_t* p = rgba.data();
  for (Pixel& px : canvas.pixels()) {
    px = toPixel(p[0], p[1], p[2], p[3]);
    p += 4;
  }
  out = std::move(canvas);
  return true;
}

// A hole in a picture shows as black, which painting by OR leaves transparent.
Pixel dropAlpha(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return a == 0 ? 0 : makePixel(r, g, b);
}

Pixel keepAlpha(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return (static_cast<Pixel>(a) << 24) | makePixel(r, g, b);
}

}  // namespace

bool decodePng(std::span<const std::uint8_t> bytes, Canvas& out) {
  return decodeWith(bytes, out, dropAlpha);
}

bool decodePngWithAlpha(std::span<const std::uint8_t> bytes, Canvas& out) {
  return decodeWith(bytes, out, keepAlpha);
}

bool loadPng(const std::string& path, Canvas& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return decodePng(bytes, out);
}

std::vector<std::uint8_t> encodePng(const Canvas& canvas) {
  if (canvas.width() <= 0 || canvas.height() <= 0) return {};
  std::vector<std::uint8_t> rgb;
  rgb.reserve(canvas.pixels().size() * 3);
  for (Pixel px : canvas.pixels()) {
    rgb.push_back(static_cast<std::uint8_t>(pixelRed(px)));
    rgb.push_back(static_cast<std::uint8_t>(pixelGreen(px)));
    rgb.push_back(static_cast<std::uint8_t>(pixelBlue(px)));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width());
  image.height = static_cast<png_uint_32>(canvas.height());
  image.format = PNG_FORMAT_RGB;
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> out;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0) {
    out.resize(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr) != 0) {
      out.resize(size);
    } else {
      out.clear();
    }
  }
  png_image_free(&image);
  return out;
}

bool savePng(const Canvas& canvas, const std::string& path) {
  const std::vector<std::uint8_t> bytes = encodePng(canvas);
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

namespace {

// Keyed by address: every built-in picture is a distinct object that lives for the whole run,
// and std::map never moves a stored canvas, so the references handed out stay valid until the
// picture is released.
std::map<const Picture*, Canvas>& pictureCache() {
  static std::map<const Picture*, Canvas> cache;
  return cache;
}
// A step paints the body's picture a thousand times over: the last one found is kept at hand.
const Picture* last = nullptr;
const Canvas* lastPixels = nullptr;

Canvas decodeBuiltIn(const Picture& picture) {
  Canvas pixels;
  if (picture.png == nullptr ||
      !decodePng(std::span<const std::uint8_t>(picture.png, picture.size), pixels)) {
    // A broken picture must not stop the game: it paints as one black (invisible) pixel.
    pixels = Canvas(1, 1, 0);
  }
  return pixels;
}

// Pictures being decoded on other threads; only this (the interface) thread looks at the map.
std::map<const Picture*, std::future<Canvas>>& decodingAhead() {
  static std::map<const Picture*, std::future<Canvas>> pending;
  return pending;
}

}  // namespace

void decodeAhead(const Picture& picture) {
  if (pictureCache().contains(&picture) || decodingAhead().contains(&picture)) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // The page runs on one thread: a started task would never run, and waiting for it would
  // freeze the page. The picture is decoded when first painted.
  return;
#endif
  try {
    decodingAhead().emplace(
        &picture, std::async(std::launch::async, [&picture] { return decodeBuiltIn(picture); }));
  } catch (const std::system_error&) {
    // No threads here: the picture is decoded when first painted.
  }
}

void releaseOwnPixels(const Picture& picture) {
  if (&picture == last) last = nullptr;
  pictureCache().erase(&picture);
}

void releasePixels(const Picture& picture) {
  releaseOwnPixels(picture);
  releaseScaledPixels(picture);
}

bool pixelsKept(const Picture& picture) { return pictureCache().contains(&picture); }

Rect pictureBounds(const Picture& picture) {
  // The signature, then the first chunk, IHDR, starting with the width and height (big-endian).
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::uint8_t* p = picture.png;
  if (p == nullptr || picture.size < 24 || !std::equal(p, p + 8, kSignature) ||
      !std::equal(p + 12, p + 16, "IHDR")) {
    return pixelsOf(picture).bounds();
  }
  auto number = [](const std::uint8_t* b) {
    return static_cast<int>((std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                            (std::uint32_t{b[2]} << 8) | b[3]);
  };
  return {0, 0, number(p + 16), number(p + 20)};
}

const Canvas& pixelsOf(const Picture& picture) {
  auto& cache = pictureCache();
  if (&picture == last) return *lastPixels;
  auto found = cache.find(&picture);
  if (found == cache.end()) {
    auto ahead = decodingAhead().find(&picture);
    if (ahead != decodingAhead().end()) {
      found = cache.emplace(&picture, ahead->second.get()).first;
      decodingAhead().erase(ahead);
    } else {
      found = cache.emplace(&picture, decodeBuiltIn(picture)).first;
    }
  }
  last = &picture;
  lastPixels = &found->second;
  return found->second;
}

}  // namespace platform
