// @file Text in the screens' fonts: lines laid out and rendered by the port's font engine, with a
// cache of rendered lines so that reprinting the same texts costs only a blend.
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/font_engine.h"

namespace platform {

namespace {

// Screens state font sizes in points at 96 dots per inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// Rendered lines kept; the game prints a handful of texts per tick, the menu a few dozen lines.
constexpr std::size_t kMaskCacheEntries = 512;

FontEngine* currentEngine = nullptr;

FontEngine& engine() {
  if (!currentEngine) throw std::runtime_error("no font engine: no backend was made");
  return *currentEngine;
}

// The next character of a UTF-8 text from byte i on (a stray byte stands for itself).
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = more == 0 ? lead : lead & (0x3F >> more);
  for (int k = 0; k < more && i < text.size(); ++k) {
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return c;
}

// At another scale each character is drawn by the larger font where the line at 72 dpi puts
// it: the line keeps the width, the breaks and the centring it was laid out with, to the
// device pixel (a larger font's own advances add up to a wider or narrower line).
TextMask renderPlaced(FontEngine& fonts, int px, int dpi, std::string_view text) {
  const double scale = dpi / 72.0;
  struct Placed {
    TextMask glyph;
    int x;
  };
  std::vector<Placed> glyphs;
  int pen = 0;
  char32_t previous = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = nextCodePoint(text, i);
    if (previous != 0) pen += fonts.kerning(px, previous, c);
    glyphs.push_back({fonts.render(px, dpi, text.substr(start, i - start)),
                      static_cast<int>(std::lround(pen * scale))});
    pen += fonts.advance(px, c);
    previous = c;
  }
  TextMask m;
  m.height = fonts.lineHeight(px, dpi);
  for (const Placed& g : glyphs) m.width = std::max(m.width, g.x + g.glyph.width);
  m.alpha.assign(static_cast<std::size_t>(m.width) * m.height, 0);
  for (const Placed& g : glyphs) {
    for (int y = 0; y < std::min(m.height, g.glyph.height); ++y) {
      const std::uint8_t* src = g.glyph.alpha.data() + static_cast<std::size_t>(y) * g.glyph.width;
      std::uint8_t* dst = m.alpha.data() + static_cast<std::size_t>(y) * m.width + g.x;
      for (int x = 0; x < g.glyph.width; ++x) dst[x] = std::max(dst[x], src[x]);
    }
  }
  if (m.width == 0) return {};
  return m;
}

TextMask render(int px, int dpi, std::string_view text) {
  if (text.empty()) return {};
  if (dpi != 72) return renderPlaced(engine(), px, dpi, text);
  return engine().render(px, 72, text);
}

// The rendered lines most recently drawn, by size and text.
class MaskCache {
 public:
  // The coverage of one rendered line; empty (width 0) for a text that draws nothing.
  const TextMask& mask(int px, int dpi, std::string_view utf8) {
    std::string key = std::to_string(px);
    key.push_back('\x01');
    key.append(std::to_string(dpi));
    key.push_back('\x01');
    key.append(utf8);
    auto it = index_.find(key);
    if (it != index_.end()) {
      order_.splice(order_.begin(), order_, it->second);
      return it->second->second;
    }
    TextMask m = render(px, dpi, utf8);
    if (order_.size() >= kMaskCacheEntries) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(key, std::move(m));
    index_.emplace(std::move(key), order_.begin());
    return order_.front().second;
  }

  void clear() {
    index_.clear();
    order_.clear();
  }

 private:
  using Entry = std::pair<std::string, TextMask>;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

MaskCache& cache() {
  static MaskCache instance;
  return instance;
}

// The font's own em at 72 dpi scaled by the dpi: 1/72 steps are finer than whole pixels.
int dpiFor(double scale) {
  const long dpi = std::lround(72 * scale);
  return dpi < 1 ? 1 : static_cast<int>(dpi);
}

const TextMask& maskFor(const FontSpec& font, std::string_view utf8, double scale) {
  return cache().mask(fontPixelSize(font.sizePoints), dpiFor(scale), utf8);
}

}  // namespace

int fontPixelSize(double points) {
  const long px = std::lround(points * kPixelsPerPoint);
  return px < 1 ? 1 : static_cast<int>(px);
}

void useFontEngine(FontEngine& fonts) {
  if (&fonts == currentEngine) return;  // each backend made names it again
  currentEngine = &fonts;
  cache().clear();
}

int lineHeight(const FontSpec& font) {
  return engine().lineHeight(fontPixelSize(font.sizePoints), 72);
}

int textWidth(const FontSpec& font, std::string_view utf8) {
  if (utf8.empty()) return 0;
  return engine().textWidth(fontPixelSize(font.sizePoints), utf8);
}

Rect drawText(Canvas& canvas, const FontSpec& font, std::string_view utf8, int x, int y,
              Pixel color, Rect clip, double scale) {
  const TextMask& m = maskFor(font, utf8, scale);
  if (m.width == 0) return {};
  canvas.blendMask(m.alpha.data(), m.width, m.height, x, y, color, clip);
  return {x, y, m.width, m.height};
}

Rect textBounds(const FontSpec& font, std::string_view utf8, int x, int y, double scale) {
  const TextMask& m = maskFor(font, utf8, scale);
  if (m.width == 0) return {};
  return {x, y, m.width, m.height};
}

std::vector<std::string> wrapText(const FontSpec& font, std::string_view utf8, int width) {
  std::vector<std::string> lines;
  // Split into paragraphs first; 10 13 (and 13 10) count as one break.
  std::vector<std::string_view> paragraphs;
  std::size_t start = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c != '\n' && c != '\r') continue;
    const bool pair =
        i + 1 < utf8.size() && utf8[i + 1] != c && (utf8[i + 1] == '\n' || utf8[i + 1] == '\r');
    if (c == '\r' && !pair) continue;  // a lone carriage return is no break
    paragraphs.push_back(utf8.substr(start, i - start));
    if (pair) ++i;
    start = i + 1;
  }
  paragraphs.push_back(utf8.substr(start));

  for (std::string_view para : paragraphs) {
    std::string line;
    std::size_t pos = 0;
    bool lineHasWord = false;
    while (pos < para.size()) {
      // Each step takes the blanks before a word and the word itself.
      std::size_t wordStart = para.find_first_not_of(' ', pos);
      if (wordStart == std::string_view::npos) break;
      std::size_t wordEnd = para.find(' ', wordStart);
      if (wordEnd == std::string_view::npos) wordEnd = para.size();
      std::string_view blanks = para.substr(pos, wordStart - pos);
      std::string_view word = para.substr(wordStart, wordEnd - wordStart);
      std::string candidate = line;
      candidate.append(blanks);
      candidate.append(word);
      std::erase(candidate, '\r');
      if (!lineHasWord || textWidth(font, candidate) <= width) {
        line = std::move(candidate);
      } else {
        lines.push_back(std::move(line));
        line.assign(word);
        std::erase(line, '\r');
      }
      lineHasWord = true;
      pos = wordEnd;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace platform
