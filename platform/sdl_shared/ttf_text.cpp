// @file SDL2_ttf as the font engine (see ttf_text.h): a font opened per size, lines rendered
// blended and kept only as their coverage.
#include "platform/sdl_shared/ttf_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {
// The built-in face, embedded in its own object file: a test build may link another in its place.
namespace fontdata {
extern const unsigned char liberation_sans[];
extern const std::size_t liberation_sans_size;
}  // namespace fontdata

namespace sdl {
namespace {

class TtfFontEngine final : public FontEngine {
 public:
  ~TtfFontEngine() override {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (initialised_) TTF_Quit();
  }

  int lineHeight(int em, int dpi) override { return TTF_FontHeight(font(em, dpi)); }

  int textWidth(int em, std::string_view utf8) override {
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font(em), std::string(utf8).c_str(), &w, &h) != 0) return 0;
    return w;
  }

  int advance(int em, char32_t c) override {
    int advance = 0;
    if (TTF_GlyphMetrics32(font(em), c, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
      return 0;
    return advance;
  }

  int kerning(int em, char32_t left, char32_t right) override {
    return TTF_GetFontKerningSizeGlyphs32(font(em), left, right);
  }

  TextMask render(int em, int dpi, std::string_view utf8) override {
    return maskOf(TTF_RenderUTF8_Blended(font(em, dpi), std::string(utf8).c_str(), kWhite));
  }

 private:
  // At 72 dpi a "point" is a pixel, so the em is exactly em pixels.
  TTF_Font* font(int em, int dpi = 72) {
    auto it = fonts_.find({em, dpi});
    if (it != fonts_.end()) return it->second;
    if (!initialised_) {
      if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
      initialised_ = true;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(fontdata::liberation_sans,
                                       static_cast<int>(fontdata::liberation_sans_size));
    TTF_Font* f =
        rw ? TTF_OpenFontDPIRW(rw, 1, em, static_cast<unsigned>(dpi), static_cast<unsigned>(dpi))
           : nullptr;
    if (!f)
      throw std::runtime_error(std::string("cannot open the built-in font: ") + TTF_GetError());
    fonts_.emplace(std::make_pair(em, dpi), f);
    return f;
  }

  // The coverage of a rendered surface, which it frees; empty for none.
  static TextMask maskOf(SDL_Surface* s) {
    TextMask m;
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
};

}  // namespace

FontEngine& ttfFontEngine() {
  static TtfFontEngine instance;
  return instance;
}

}  // namespace sdl
}  // namespace platform
