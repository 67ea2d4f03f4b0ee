// @file Labels: wrapping at spaces and line breaks, the height cut, alignment, transparency.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support.h"

namespace platform {
namespace {

using testing::design;
using testing::inkBox;

const FontSpec kFont{"Arial", 15.75};  // 21 px, the menu description's font
constexpr Pixel kBack = 0x000000;

// One label on a black form, sized in pixels.
struct LabelForm {
  LabelForm(std::string caption, int w, int h, Alignment align = Alignment::Left) {
    ControlDesign d = design(ControlKind::Label, "lbl", 40, 30, w, h);
    d.caption = std::move(caption);
    d.font = kFont;
    d.foreColor = rgb(255, 255, 255);
    d.alignment = align;
    formDesign.controls = {d};
  }
  Label& show() {
    form.Show();
    return form.label("lbl");
  }
  FormDesign formDesign;
  testing::Headless env;
  Form form{env.runtime, formDesign};
};

struct WrapCase {
  const char* what;
  std::string caption;
  std::string widest;  // the label is exactly as wide as this text
  int linesHigh;       // the label holds this many lines, and not quite one more
  std::vector<std::string> shown;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.what; }

class LabelWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LabelWrap, ShowsTheWholeLinesThatFit) {
  const WrapCase& k = GetParam();
  const int lh = lineHeight(kFont);
  LabelForm f(k.caption, textWidth(kFont, k.widest), k.linesHigh * lh + lh - 1);
  EXPECT_EQ(f.show().visibleLines(), k.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, LabelWrap,
    ::testing::Values(
        WrapCase{
            "at spaces", "alpha beta gamma delta", "gamma delta", 5, {"alpha beta", "gamma delta"}},
        WrapCase{"10 13 is one break",
                 "alpha\n\rbeta\n\r\n\rgamma",
                 "alpha beta gamma",
                 5,
                 {"alpha", "beta", "", "gamma"}},
        WrapCase{"13 10 and a lone 10 break too",
                 "alpha\r\nbeta\ngamma",
                 "alpha beta gamma",
                 5,
                 {"alpha", "beta", "gamma"}},
        WrapCase{"a long word keeps its own line",
                 "ab abcdefghij cd",
                 "ab",
                 5,
                 {"ab", "abcdefghij", "cd"}},
        WrapCase{
            "only whole lines show", "one\n\rtwo\n\rthree\n\rfour", "three", 2, {"one", "two"}},
        WrapCase{"a break and wrapping together",
                 "alpha beta\n\rgamma",
                 "alpha",
                 5,
                 {"alpha", "beta", "gamma"}}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(Label, WrapsAgainWhenItsCaptionOrSizeChanges) {
  LabelForm f("alpha beta", textWidth(kFont, "alpha beta"), 200);
  Label& l = f.show();
  EXPECT_EQ(l.visibleLines(), (std::vector<std::string>{"alpha beta"}));
  l.setCaption("alpha beta gamma");
  EXPECT_EQ(l.visibleLines(), (std::vector<std::string>{"alpha beta", "gamma"}));
  l.move(l.left(), l.top(), pixelsToTwips(textWidth(kFont, "alpha")), l.height());
  EXPECT_EQ(l.visibleLines(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  // Only the height changes: one line fits, then all three again.
  l.move(l.left(), l.top(), l.width(), pixelsToTwips(lineHeight(kFont)));
  EXPECT_EQ(l.visibleLines(), (std::vector<std::string>{"alpha"}));
  l.move(l.left(), l.top(), l.width(), pixelsToTwips(3 * lineHeight(kFont)));
  EXPECT_EQ(l.visibleLines(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

struct AlignCase {
  Alignment align;
  int expectedLeft;  // where the ink of "Menu" starts, relative to the label
};

TEST(Label, AlignsEachLineAndStaysTransparent) {
  const int w = 300;
  const int textW = textWidth(kFont, "Menu");
  const AlignCase cases[] = {
      {Alignment::Left, 0}, {Alignment::Center, (w - textW) / 2}, {Alignment::Right, w - textW}};
  for (const AlignCase& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.align));
    LabelForm f("Menu\n\rMenu", w, 100, k.align);
    f.show();
    const Canvas& screen = f.env.runtime.frame();
    const int lh = lineHeight(kFont);
    for (int line = 0; line < 2; ++line) {
      const Rect ink = inkBox(screen, {40, 30 + line * lh, w, lh}, kBack);
      ASSERT_FALSE(ink.empty());
      EXPECT_NEAR(ink.x - 40, k.expectedLeft, 2);  // the M's side bearing is a pixel or two
      EXPECT_LE(ink.x + ink.w, 40 + k.expectedLeft + textW + 1);
    }
    // Nothing but the letters: the label has no background of its own.
    EXPECT_EQ(inkBox(screen, screen.bounds(), kBack).intersect({40, 30, w, 100}),
              inkBox(screen, screen.bounds(), kBack));
  }
}

}  // namespace
}  // namespace platform
