// @file What the text drawing needs of a port: one face's metrics, and lines rendered to coverage
// masks. The core lays lines out, keeps what was rendered and blends it (platform/text.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// A rendered line's coverage, row by row: 0 nothing to 255 full; width 0 where nothing shows.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

// Every face name the screens use means the engine's one face (Arial's metrics), so a size is
// all it is asked for: em, the em in pixels at 72 dpi, where a point is a pixel; a larger dpi
// renders the same size that many 72ths larger (the screen at another scale).
class FontEngine {
 public:
  virtual ~FontEngine() = default;
  // Height of one text cell (ascent + descent).
  virtual int lineHeight(int em, int dpi) = 0;
  // Advance width of a line at 72 dpi, kerning included.
  virtual int textWidth(int em, std::string_view utf8) = 0;
  // One character's advance at 72 dpi (0 where the face has no such character), and the
  // kerning between two.
  virtual int advance(int em, char32_t c) = 0;
  virtual int kerning(int em, char32_t left, char32_t right) = 0;
  // A line drawn in full coverage.
  virtual TextMask render(int em, int dpi, std::string_view utf8) = 0;
};

// The text of this process is drawn with engine from now on (it must outlive every use): each
// backend names its port's when it is made. Lines rendered by another engine are forgotten.
void useFontEngine(FontEngine& engine);

}  // namespace platform
