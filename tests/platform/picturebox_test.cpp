// @file The picture box as the game draws on it: pictures by OR, circles and text from twips,
// Cls, resizing, and repainting exactly what changed.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/convert.h"
#include "platform/form_host.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "support.h"

namespace platform {
namespace {

using testing::design;
using testing::inkBox;
using testing::makePicture;

constexpr Pixel kGreen = 0x00A000;         // the box's background picture
constexpr ColorRef kBackColor = 0x822E22;  // the field's dark blue
constexpr Pixel kBackPixel = 0x222E82;
constexpr int kBoxX = 10, kBoxY = 20, kBoxW = 300, kBoxH = 220;
const FontSpec kFont{"Arial", 15.75};

// A form with the field-like box "Picture1" over a plain green picture, a label, a shape and an
// image inside it, and the form's own black background around it.
class PictureBoxTest : public ::testing::Test {
 protected:
  PictureBoxTest() {
    ControlDesign box = design(ControlKind::PictureBox, "Picture1", kBoxX, kBoxY, kBoxW, kBoxH);
    box.picture = &makePicture(Canvas(kBoxW, kBoxH, kGreen));
    box.backColor = kBackColor;
    box.font = kFont;
    ControlDesign label = design(ControlKind::Label, "Label1", 150, 150, 100, 30);
    label.caption = "Ahoj";
    label.font = kFont;
    ControlDesign shape = design(ControlKind::Shape, "Shape1", 200, 20, 40, 40);
    shape.borderWidth = 3;
    shape.borderColor = rgb(255, 255, 0);
    ControlDesign image = design(ControlKind::Image, "Image1", 20, 160, 20, 20);
    image.picture = &dot;
    box.children = {label, shape, image};
    formDesign.controls = {box};
    form.Show();
    env.runtime.pump();
  }

  PictureBox& box() { return form.pictureBox("Picture1"); }
  Canvas surface() { return box().settledSurface(); }
  Canvas fresh() const { return Canvas(kBoxW, kBoxH, kGreen); }

  const Picture& dot = makePicture(Canvas(4, 4, 0xFF0000));
  FormDesign formDesign;
  testing::Headless env;
  Form form{env.runtime, formDesign};
};

TEST_F(PictureBoxTest, PaintPictureOrsAtTheNearestPixelAndClsRestores) {
  box().PaintPicture(dot, 307.5, 150);  // 20.5 pixels round up to 21
  Canvas expected = fresh();
  expected.fillRect({21, 10, 4, 4}, 0xFFA000);
  EXPECT_EQ(surface(), expected);
  box().Cls();
  EXPECT_EQ(surface(), fresh());
}

TEST_F(PictureBoxTest, CircleTakesTwipsUnrounded) {
  // The zone ring: 907.5 twips is 60.5 pixels around pixel (100, 100).
  box().Circle(1500, 1500, 907.5, rgb(67, 87, 148));
  EXPECT_EQ(inkBox(surface(), surface().bounds(), kGreen), (Rect{40, 40, 121, 121}));
  EXPECT_EQ(surface().at(40, 100), toPixel(rgb(67, 87, 148)));
}

TEST_F(PictureBoxTest, PrintPutsTheCellAtThePrintPositionAndMovesToTheNextLine) {
  const int lh = lineHeight(kFont);
  box().ForeColor = rgb(255, 255, 255);
  box().CurrentX = 1500;
  box().CurrentY = 750;
  box().Print("H");
  const Rect ink = inkBox(surface(), surface().bounds(), kGreen);
  const Rect cell{100, 50, textWidth(kFont, "H"), lh};
  EXPECT_EQ(ink.intersect(cell), ink) << "ink outside the text cell";
  EXPECT_LE(ink.x, 100 + 2);
  // The baseline is at the font's ascent below the top: 'H' ends well below the middle.
  EXPECT_GT(ink.y + ink.h, 50 + lh * 7 / 10);
  EXPECT_LT(ink.y + ink.h, 50 + lh * 9 / 10);
  EXPECT_EQ(box().CurrentX, 0);
  EXPECT_EQ(box().CurrentY, 750 + pixelsToTwips(lh));

  // The next print goes one line further down.
  box().CurrentX = 1500;
  box().Print("H");
  EXPECT_EQ(inkBox(surface(), surface().bounds(), kGreen).y, ink.y);
  EXPECT_EQ(inkBox(surface(), {0, 50 + lh, kBoxW, lh}, kGreen).y, ink.y + lh);
}

TEST_F(PictureBoxTest, OpaquePrintFillsTheCellWithBackColor) {
  const int lh = lineHeight(kFont);
  box().FontTransparent = false;
  box().ForeColor = rgb(255, 255, 192);
  box().CurrentX = 1500;
  box().CurrentY = 750;
  box().Print("Konec hry!");
  const Rect cell{100, 50, textWidth(kFont, "Konec hry!"), lh};
  EXPECT_EQ(inkBox(surface(), surface().bounds(), kGreen), cell);
  EXPECT_EQ(surface().at(cell.x, cell.y), kBackPixel);
  EXPECT_EQ(surface().at(cell.x + cell.w - 1, cell.y + cell.h - 1), kBackPixel);
}

TEST_F(PictureBoxTest, PrintNumberWritesTheSignPlaceAndATrailingBlank) {
  setDecimalSeparator(',');
  struct Case {
    double value;
    const char* same;
  };
  for (const Case& k : {Case{100, " 100 "}, Case{3.5, " 3,5 "}, Case{-5, "-5 "}}) {
    SCOPED_TRACE(k.same);
    box().Cls();
    box().PrintNumber(k.value);
    const Canvas asNumber = surface();
    box().Cls();
    box().Print(k.same);
    EXPECT_EQ(asNumber, surface());
  }
  setDecimalSeparator('\0');

  // The leading blank moves the digits one blank's width right of where "100" stands.
  box().Cls();
  box().Print("100");
  const int plain = inkBox(surface(), surface().bounds(), kGreen).x;
  box().Cls();
  box().PrintNumber(100);
  const int number = inkBox(surface(), surface().bounds(), kGreen).x;
  EXPECT_EQ(number - plain, textWidth(kFont, " "));
}

TEST_F(PictureBoxTest, MovingToANewSizeKeepsTheDrawingAtTheTopLeft) {
  box().PaintPicture(dot, 0, 0);
  box().move(box().left(), box().top(), pixelsToTwips(kBoxW + 50), pixelsToTwips(kBoxH));
  ASSERT_EQ(surface().width(), kBoxW + 50);
  EXPECT_EQ(surface().at(0, 0), 0xFFA000u);
  EXPECT_EQ(surface().at(kBoxW + 10, 5), kBackPixel);  // beyond the background picture
}

// Every change reaches the screen, and only the area it touched is recomposed and presented.
struct Change {
  const char* what;
  std::function<void(Form&, const Picture&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class Repaint : public PictureBoxTest, public ::testing::WithParamInterface<Change> {};

TEST_P(Repaint, PresentsExactlyTheChangedArea) {
  const Canvas before = env.backend.screen();
  const int presents = env.backend.presents();
  GetParam().apply(form, dot);
  env.runtime.pump();
  ASSERT_EQ(env.backend.presents(), presents + 1);
  const Rect dirty = env.backend.lastDirty();
  // The screen now shows what a full repaint shows...
  EXPECT_EQ(env.backend.screen(), env.runtime.render(form));
  // ...and the area presented covers the change without spilling over the whole screen.
  const Canvas& after = env.backend.screen();
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x)
      if (after.at(x, y) != before.at(x, y)) {
        ASSERT_TRUE(dirty.contains(x, y)) << x << "," << y;
      }
  EXPECT_LT(dirty.w * dirty.h, kBoxW * kBoxH / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Repaint,
    ::testing::Values(
        Change{
            "PaintPicture",
            [](Form& f, const Picture& p) { f.pictureBox("Picture1").PaintPicture(p, 300, 300); }},
        Change{"Circle",
               [](Form& f, const Picture&) {
                 f.pictureBox("Picture1").Circle(900, 900, 607.5, rgb(255, 0, 255));
               }},
        Change{"Print",
               [](Form& f, const Picture&) {
                 PictureBox& b = f.pictureBox("Picture1");
                 b.CurrentX = 600;
                 b.CurrentY = 300;
                 b.Print("003");
               }},
        Change{"Caption", [](Form& f, const Picture&) { f.label("Label1").setCaption("Nazdar"); }},
        Change{"HideLabel", [](Form& f, const Picture&) { f.label("Label1").setVisible(false); }},
        Change{"MoveShape", [](Form& f, const Picture&) { f.shape("Shape1").move(1500, 450); }},
        Change{"ShapeColour",
               [](Form& f, const Picture&) { f.shape("Shape1").setBorderColor(rgb(0, 255, 0)); }},
        Change{"ImagePicture",
               [](Form& f, const Picture&) { f.image("Image1").setPicture(nullptr); }}),
    [](const auto& info) { return std::string(info.param.what); });

// Two ticks of drawing after a Cls each: the settled second tick equals the same tick drawn in
// full, whether the status text printed every tick may stay or must be drawn again.
struct TwoTicks {
  const char* what;
  std::function<void(PictureBox&, const Picture&)> first, second;
};

void PrintTo(const TwoTicks& t, std::ostream* os) { *os << t.what; }

void status(PictureBox& b, ColorRef color = rgb(0, 0, 255)) {
  b.ForeColor = color;
  b.CurrentX = 600;
  b.CurrentY = 300;
  b.Print("Napětí: 12 V");
}

class SettledText : public PictureBoxTest, public ::testing::WithParamInterface<TwoTicks> {};

TEST_P(SettledText, EqualsTheTickDrawnInFull) {
  const Picture& bar = makePicture(Canvas(60, 14, 0xFF0000));  // over the status text
  box().Cls();
  GetParam().first(box(), bar);
  env.runtime.pump();
  box().Cls();
  GetParam().second(box(), bar);
  env.runtime.pump();
  const Canvas settled = env.backend.screen();
  box().setRedrawInFull(true);
  box().Cls();
  GetParam().second(box(), bar);
  env.runtime.pump();
  EXPECT_EQ(settled, env.backend.screen());
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, SettledText,
    ::testing::Values(
        TwoTicks{"TextAloneStays", [](PictureBox& b, const Picture&) { status(b); },
                 [](PictureBox& b, const Picture&) { status(b); }},
        TwoTicks{"PictureMovesUnderTheText",
                 [](PictureBox& b, const Picture& bar) {
                   b.PaintPicture(bar, 600, 300);
                   status(b);
                 },
                 [](PictureBox& b, const Picture& bar) {
                   b.PaintPicture(bar, 630, 315);
                   status(b);
                 }},
        TwoTicks{"PictureComesAfterTheText",
                 [](PictureBox& b, const Picture& bar) {
                   b.PaintPicture(bar, 600, 300);
                   status(b);
                 },
                 [](PictureBox& b, const Picture& bar) {
                   status(b);
                   b.PaintPicture(bar, 600, 300);
                 }},
        TwoTicks{"TextColourChanges", [](PictureBox& b, const Picture&) { status(b); },
                 [](PictureBox& b, const Picture&) { status(b, rgb(255, 255, 255)); }},
        TwoTicks{"PictureLeavesTheText",
                 [](PictureBox& b, const Picture& bar) {
                   b.PaintPicture(bar, 600, 300);
                   status(b);
                 },
                 [](PictureBox& b, const Picture&) { status(b); }}),
    [](const auto& info) { return std::string(info.param.what); });

// The box draws straight into the screen and keeps nothing else: whatever was painted over its
// drawing there, or took the screen from it, gives the drawing back when it goes.
struct Covering {
  const char* what;
  std::function<void(Form& form, Form& other, testing::Headless& env)> cover, uncover;
  // The box fills the screen: whatever is composed lies on it, and the form fills nothing.
  bool fillsScreen = false;
};

void PrintTo(const Covering& c, std::ostream* os) { *os << c.what; }

class CoveredDrawing : public PictureBoxTest, public ::testing::WithParamInterface<Covering> {
 protected:
  // A second form with a box of its own colour over where the first one's box lies.
  FormDesign otherDesign = [] {
    FormDesign f;
    f.controls = {design(ControlKind::PictureBox, "Picture2", 0, 0, 400, 300)};
    f.controls[0].backColor = rgb(0, 0, 255);
    return f;
  }();
  Form other{env.runtime, otherDesign};
};

TEST_P(CoveredDrawing, ComesBackWhenUncovered) {
  if (GetParam().fillsScreen) box().move(0, 0, pixelsToTwips(800), pixelsToTwips(600));
  box().Cls();
  box().PaintPicture(dot, 1500, 1500);
  box().Circle(2250, 2250, 607.5, rgb(255, 0, 255));
  env.runtime.pump();
  GetParam().cover(form, other, env);
  env.runtime.pump();
  // A tick that changes nothing where the cover lies.
  box().Cls();
  box().PaintPicture(dot, 1500, 1500);
  box().Circle(2250, 2250, 607.5, rgb(255, 0, 255));
  box().PaintPicture(dot, 300, 3000);
  env.runtime.pump();
  GetParam().uncover(form, other, env);
  env.runtime.pump();
  EXPECT_EQ(env.backend.screen(), env.runtime.render(form));
}

INSTANTIATE_TEST_SUITE_P(
    Covers, CoveredDrawing,
    ::testing::Values(
        Covering{"ChildMovedAway",
                 [](Form& f, Form&, auto&) { f.label("Label1").move(1500, 1500); },
                 [](Form& f, Form&, auto&) { f.label("Label1").move(3000, 3000); }},
        Covering{"ChildHidden", [](Form& f, Form&, auto&) { f.image("Image1").move(1400, 1400); },
                 [](Form& f, Form&, auto&) { f.image("Image1").setVisible(false); }},
        Covering{"OtherFormInFront", [](Form&, Form& o, auto&) { o.Show(); },
                 [](Form&, Form& o, auto&) { o.Hide(); }, true},
        Covering{"BoxHiddenAndShown",
                 [](Form& f, Form&, auto&) { f.pictureBox("Picture1").setVisible(false); },
                 [](Form& f, Form&, auto&) { f.pictureBox("Picture1").setVisible(true); }},
        Covering{"PromptAnswered", [](Form&, Form&, auto&) {},
                 [](Form&, Form&, testing::Headless& env) {
                   env.backend.keyDown(key::Escape);
                   env.backend.keyUp(key::Escape);
                   env.runtime.InputBox("?", "");
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.what); });

// A status line printed the same every tick is not presented again when something else moves.
TEST_F(PictureBoxTest, UnchangedTextIsNotPresentedAgain) {
  for (int tick = 0; tick < 3; ++tick) {
    box().Cls();
    box().PaintPicture(dot, 300 + 150 * tick, 1500);
    status(box());
    env.runtime.pump();
  }
  EXPECT_EQ(env.backend.screen(), env.runtime.render(form));
  EXPECT_TRUE(env.backend.lastDirty().intersect({kBoxX + 40, kBoxY + 20, 60, 14}).empty())
      << "presented " << env.backend.lastDirty().x << "," << env.backend.lastDirty().y;
}

TEST_F(PictureBoxTest, ClsRepaintsTheWholeBox) {
  box().Cls();
  env.runtime.pump();
  EXPECT_EQ(env.backend.lastDirty(), (Rect{kBoxX, kBoxY, kBoxW, kBoxH}));
}

// Drawing inside an area reported once is not reported again until the screen is composed;
// after that the same area must be reported anew, tick after tick.
TEST_F(PictureBoxTest, DrawingInAnAreaAlreadyShownReachesTheScreenAgain) {
  for (int tick = 0; tick < 3; ++tick) {
    box().Cls();
    box().PaintPicture(dot, 300 + 150 * tick, 300);
    env.runtime.pump();
    box().PaintPicture(dot, 600, 600 + 150 * tick);
    env.runtime.pump();
    EXPECT_EQ(env.backend.screen(), env.runtime.render(form)) << tick;
  }
}

// Two reports close together are joined into one: the pixels between them count as reported,
// so the joined rectangle is what must reach the screen, or a later dot between them is lost.
// A strip changed below the first dot makes the run time join its own rectangles otherwise.
TEST_F(PictureBoxTest, DrawingBetweenJoinedReportsReachesTheScreen) {
  box().Cls();
  env.runtime.pump();
  form.host().composing().invalidate({kBoxX + 20, kBoxY + 24, 4, 40});
  box().PaintPicture(dot, 300, 300);  // pixels (20, 20)
  box().PaintPicture(dot, 450, 300);  // (30, 20)
  box().PaintPicture(dot, 375, 300);  // between the two
  env.runtime.pump();
  EXPECT_EQ(env.backend.screen(), env.runtime.render(form));
}

}  // namespace
}  // namespace platform
