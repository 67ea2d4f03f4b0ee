// @file Text through SDL2_ttf from the built-in Liberation Sans (Arial's metrics), with a cache of
// open sizes and of rendered lines so that reprinting the same texts costs only a blend.
#include "platform/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
namespace fontdata {
extern const unsigned char liberation_sans[];
extern const std::size_t liberation_sans_size;
}  // namespace fontdata

namespace {

// Screens state font sizes in points at 96 dots per inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// Rendered lines kept; the game prints a handful of texts per tick, the menu a few dozen lines.
constexpr std::size_t kMaskCacheEntries = 512;

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

class FontCache {
 public:
  ~FontCache() {
    for (auto& [px, font] : fonts_) TTF_CloseFont(font);
    if (initialised_) TTF_Quit();
  }

  // px: the em at 72 dpi; dpi above 72 renders the same font that many 72ths larger.
  TTF_Font* font(int px, int dpi = 72) {
    auto it = fonts_.find({px, dpi});
    if (it != fonts_.end()) return it->second;
    if (!initialised_) {
      if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
      initialised_ = true;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(fontdata::liberation_sans,
                                       static_cast<int>(fontdata::liberation_sans_size));
    // At 72 dpi a "point" is a pixel, so the em is exactly px pixels.
    TTF_Font* f = rw ? TTF_OpenFontDPIRW(rw, 1, px, static_cast<unsigned>(dpi),
                                         static_cast<unsigned>(dpi))
                     : nullptr;
    if (!f)
      throw std::runtime_error(std::string("cannot open the built-in font: ") + TTF_GetError());
    fonts_.emplace(std::make_pair(px, dpi), f);
    return f;
  }

  // The coverage of one rendered line; empty (width 0) for a text that draws nothing.
  const Mask& mask(int px, int dpi, std::string_view utf8) {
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
    Mask m = render(px, dpi, std::string(utf8));
    if (order_.size() >= kMaskCacheEntries) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(key, std::move(m));
    index_.emplace(std::move(key), order_.begin());
    return order_.front().second;
  }

 private:
  Mask render(int px, int dpi, const std::string& text) {
    if (text.empty()) return {};
    if (dpi != 72) return renderPlaced(px, dpi, text);
    return maskOf(TTF_RenderUTF8_Blended(font(px), text.c_str(), kWhite));
  }

  // At another scale each character is drawn by the larger font where the line at 72 dpi puts
  // it: the line keeps the width, the breaks and the centring it was laid out with, to the
  // device pixel (a larger font's own advances add up to a wider or narrower line).
  Mask renderPlaced(int px, int dpi, const std::string& text) {
    TTF_Font* base = font(px);
    TTF_Font* large = font(px, dpi);
    const double scale = dpi / 72.0;
    struct Placed {
      Mask glyph;
      int x;
    };
    std::vector<Placed> glyphs;
    int pen = 0;
    Uint32 previous = 0;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t start = i;
      const Uint32 c = nextCodePoint(text, i);
      if (previous != 0) pen += TTF_GetFontKerningSizeGlyphs32(base, previous, c);
      const std::string one = text.substr(start, i - start);
      glyphs.push_back({maskOf(TTF_RenderUTF8_Blended(large, one.c_str(), kWhite)),
                        static_cast<int>(std::lround(pen * scale))});
      int advance = 0;
      if (TTF_GlyphMetrics32(base, c, nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
        pen += advance;
      }
      previous = c;
    }
    Mask m;
    m.height = TTF_FontHeight(large);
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

  // The next character of a UTF-8 text from byte i on (a stray byte stands for itself).
  static Uint32 nextCodePoint(const std::string& text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    Uint32 c = more == 0 ? lead : lead & (0x3F >> more);
    for (int k = 0; k < more && i < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
  }

  // The coverage of a rendered surface, which it frees; empty for none.
  static Mask maskOf(SDL_Surface* s) {
    Mask m;
    if (!s) return m;  // nothing drawable (blanks only, say)
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
      m.width = argb->w;
      m.height = argb->h;
      m.alpha.resize(static_cast<std::size_t>(m.width) * m.height);
      for (int y = 0; y < m.height; ++y) {
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                   static_cast<std::size_t>(y) * argb->pitch);
        std::uint8_t* dst = m.alpha.data() + static_cast<std::size_t>(y) * m.width;
        for (int x = 0; x < m.width; ++x) dst[x] = static_cast<std::uint8_t>(src[x] >> 24);
      }
      if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return m;
  }

  static constexpr SDL_Color kWhite{255, 255, 255, 255};

  bool initialised_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;  // by em and dpi
  using Entry = std::pair<std::string, Mask>;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

FontCache& cache() {
  static FontCache instance;
  return instance;
}

// Every face name the screens use means the built-in face, so only the size matters.
TTF_Font* fontFor(const FontSpec& font) { return cache().font(fontPixelSize(font.sizePoints)); }

// The font's own em at 72 dpi scaled by the dpi: 1/72 steps are finer than whole pixels.
int dpiFor(double scale) {
  const long dpi = std::lround(72 * scale);
  return dpi < 1 ? 1 : static_cast<int>(dpi);
}

const Mask& maskFor(const FontSpec& font, std::string_view utf8, double scale) {
  return cache().mask(fontPixelSize(font.sizePoints), dpiFor(scale), utf8);
}

}  // namespace

int fontPixelSize(double points) {
  const long px = std::lround(points * kPixelsPerPoint);
  return px < 1 ? 1 : static_cast<int>(px);
}

int lineHeight(const FontSpec& font) { return TTF_FontHeight(fontFor(font)); }

int textWidth(const FontSpec& font, std::string_view utf8) {
  if (utf8.empty()) return 0;
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(fontFor(font), std::string(utf8).c_str(), &w, &h) != 0) return 0;
  return w;
}

Rect drawText(Canvas& canvas, const FontSpec& font, std::string_view utf8, int x, int y,
              Pixel color, Rect clip, double scale) {
  const Mask& m = maskFor(font, utf8, scale);
  if (m.width == 0) return {};
  canvas.blendMask(m.alpha.data(), m.width, m.height, x, y, color, clip);
  return {x, y, m.width, m.height};
}

Rect textBounds(const FontSpec& font, std::string_view utf8, int x, int y, double scale) {
  const Mask& m = maskFor(font, utf8, scale);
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
