// @file Text over a port's font engine: a line laid out at 72 dpi keeps its places at another
// scale; each line is rendered once per size, and again under another engine.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/font_engine.h"
#include "platform/sdl_shared/ttf_text.h"

namespace platform {
namespace {

// A face whose every character is a full block 5 pixels wide at 72 dpi, with the pair "AV"
// kerned by -1; a larger dpi renders larger blocks. It counts the lines it renders.
class BlockFont final : public FontEngine {
 public:
  int lineHeight(int em, int dpi) override { return em * dpi / 72; }
  int textWidth(int, std::string_view utf8) override { return 5 * static_cast<int>(utf8.size()); }
  int advance(int, char32_t) override { return 5; }
  int kerning(int, char32_t left, char32_t right) override {
    return left == 'A' && right == 'V' ? -1 : 0;
  }
  TextMask render(int em, int dpi, std::string_view utf8) override {
    ++renders;
    TextMask m;
    m.width = static_cast<int>(utf8.size()) * 5 * dpi / 72;
    m.height = lineHeight(em, dpi);
    m.alpha.assign(static_cast<std::size_t>(m.width) * m.height, 255);
    return m;
  }
  int renders = 0;
};

// Each test draws with blocks and gives the other tests the desktop's text back.
class TextOverAnEngine : public ::testing::Test {
 protected:
  void SetUp() override { useFontEngine(blocks); }
  void TearDown() override { useFontEngine(sdl::ttfFontEngine()); }
  BlockFont blocks;
};

const FontSpec kFont{"Arial", 7.5};  // a 10-pixel em

TEST_F(TextOverAnEngine, AtAnotherScaleEachCharacterStaysWhereTheLineAt72DpiPutsIt) {
  // At 72 dpi the engine renders the whole line; at scale 2 each character is drawn where the
  // kerned line puts it, doubled: A at 0, V at 2 × (5 − 1) = 8, A at 2 × 9 = 18, each 10 wide.
  EXPECT_EQ(textBounds(kFont, "AVA", 3, 4), (Rect{3, 4, 15, 10}));
  Canvas canvas(40, 30, 0);
  EXPECT_EQ(drawText(canvas, kFont, "AVA", 0, 0, 0xFFFFFF, canvas.bounds(), 2),
            (Rect{0, 0, 28, 20}));
  EXPECT_EQ(canvas.at(27, 19), 0xFFFFFFu);
  EXPECT_EQ(canvas.at(28, 19), 0u);
}

TEST_F(TextOverAnEngine, RendersALineOnceAndAgainUnderAnotherEngine) {
  Canvas canvas(100, 30, 0);
  drawText(canvas, kFont, "Start", 0, 0, 0xFFFFFF, canvas.bounds());
  drawText(canvas, kFont, "Start", 0, 12, 0xFFFFFF, canvas.bounds());
  EXPECT_EQ(textBounds(kFont, "Start", 0, 0), (Rect{0, 0, 25, 10}));
  EXPECT_EQ(blocks.renders, 1);

  BlockFont other;
  useFontEngine(other);
  drawText(canvas, kFont, "Start", 0, 0, 0xFFFFFF, canvas.bounds());
  EXPECT_EQ(other.renders, 1) << "a line rendered by the engine before is not this engine's";
}

}  // namespace
}  // namespace platform
