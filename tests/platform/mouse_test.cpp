// @file The mouse: hit-testing through the stacking order, coordinates in twips, clicks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support.h"

namespace platform {
namespace {

using testing::design;
using testing::makePicture;

struct Hit {
  std::string name;  // "form" for the form's own background
  int index = -1;
  MouseArgs args;
};

// A box at (100, 100) holding, front first: a hidden image, a picture-less image, an image
// with a picture overlapping it, a shape, a label, a control array and an image cut off at
// the box's right edge; a shape on the form beside it.
class MouseTest : public ::testing::Test {
 protected:
  MouseTest() {
    const Picture& pic = makePicture(Canvas(60, 60, 0x808080));
    auto image = [&](const char* name, int x, int y, int w, int h, bool withPicture) {
      ControlDesign d = design(ControlKind::Image, name, x, y, w, h);
      d.picture = withPicture ? &pic : nullptr;
      return d;
    };
    ControlDesign hidden = image("hidden", 0, 0, 50, 50, true);
    hidden.visible = false;
    ControlDesign arr0 = image("imgb", 300, 200, 20, 20, true);
    arr0.index = 0;
    ControlDesign arr1 = image("imgb", 330, 200, 20, 20, true);
    arr1.index = 1;
    ControlDesign box = design(ControlKind::PictureBox, "Picture1", 100, 100, 400, 300);
    box.children = {hidden,
                    image("front", 10, 10, 60, 60, false),
                    image("back", 40, 40, 60, 60, true),
                    design(ControlKind::Shape, "shp", 150, 150, 80, 80),
                    design(ControlKind::Label, "lbl", 200, 0, 100, 30),
                    arr0,
                    arr1,
                    image("edge", 380, 280, 60, 60, false)};
    formDesign.controls = {box, design(ControlKind::Shape, "Shape1", 40, 40, 30, 30)};
    form.onLoad = [this] { bind(); };
    form.Show();
  }

  void bind() {
    auto record = [this](Control& c) {
      c.onMouseMove = [this, &c](const MouseArgs& a) { hit = {c.name(), c.index(), a}; };
      c.onClick = [this, &c] { clicks += c.name() + " "; };
    };
    PictureBox& box = form.pictureBox("Picture1");
    record(box);
    for (const auto& child : box.children()) record(*child);
    form.onMouseMove = [this](const MouseArgs& a) { hit = {"form", -1, a}; };
  }

  Hit moveTo(int x, int y) {
    hit = {};
    env.backend.mouseMove(x, y);
    env.runtime.pump();
    return hit;
  }

  FormDesign formDesign;
  testing::Headless env;
  Form form{env.runtime, formDesign};
  Hit hit;
  std::string clicks;
};

struct HitCase {
  int x, y;
  const char* name;
  int index;
  int twipsX, twipsY;  // relative to the control hit
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.x << "," << c.y << " " << c.name; }

TEST_F(MouseTest, ThePointerReachesTheFrontControlThatTakesIt) {
  const HitCase cases[] = {
      {105, 105, "Picture1", -1, 75, 75},  // the hidden image on top is skipped
      {115, 115, "front", -1, 75, 75},     // an image without a picture still takes the mouse
      {145, 145, "front", -1, 525, 525},   // where two overlap, the one in front
      {175, 175, "back", -1, 525, 525},
      {260, 260, "Picture1", -1, 2400, 2400},  // a shape lets the mouse through
      {310, 110, "lbl", -1, 150, 150},
      {405, 305, "imgb", 0, 75, 75},
      {435, 305, "imgb", 1, 75, 75},
      {499, 399, "edge", -1, 285, 285},    // the part inside the box
      {505, 395, "form", -1, 7575, 5925},  // the part cut off by the box's edge is gone
      {55, 55, "form", -1, 825, 825},      // the shape on the form too
  };
  for (const HitCase& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k));
    const Hit h = moveTo(k.x, k.y);
    EXPECT_EQ(h.name, k.name);
    EXPECT_EQ(h.index, k.index);
    EXPECT_EQ(h.args.x, k.twipsX);
    EXPECT_EQ(h.args.y, k.twipsY);
  }
}

TEST_F(MouseTest, AClickIsALeftOrRightPressAndReleaseOnOneControl) {
  struct Case {
    int downX, downY, upX, upY, button;
    const char* clicked;
  };
  const Case cases[] = {
      {115, 115, 120, 120, button::Left, "front "},
      {115, 115, 120, 120, button::Right, "front "},  // an image
      {310, 110, 310, 110, button::Right, "lbl "},
      {105, 105, 105, 105, button::Right, "Picture1 "},
      {260, 260, 260, 260, button::Right, "Picture1 "},  // a shape: the box under it
      {115, 115, 115, 115, button::Middle, ""},
      {310, 110, 310, 110, button::Middle, ""},
      {105, 105, 105, 105, button::Middle, ""},
      {115, 115, 175, 175, button::Left, ""},  // released over another control
      {175, 175, 115, 115, button::Right, ""},
      {700, 500, 115, 115, button::Left, ""},  // pressed on the form's background
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message()
                 << k.downX << "," << k.downY << " to " << k.upX << "," << k.upY);
    clicks.clear();
    env.backend.mouseDown(k.downX, k.downY, k.button);
    env.backend.mouseUp(k.upX, k.upY, k.button);
    env.runtime.pump();
    EXPECT_EQ(clicks, k.clicked);
  }
}

TEST_F(MouseTest, APressBeforeUnloadIsNoClickOnTheReloadedForm) {
  form.image("front").onMouseDown = [this](const MouseArgs&) {
    form.Unload();
    form.Show();  // binds fresh handlers to fresh controls at the same places
  };
  env.backend.click(115, 115);
  env.runtime.pump();
  EXPECT_EQ(clicks, "");
  env.backend.click(115, 115);
  env.runtime.pump();
  EXPECT_EQ(clicks, "front ");
}

TEST_F(MouseTest, PressAndReleaseReportTheirButton) {
  int down = 0, up = 0;
  form.image("back").onMouseDown = [&](const MouseArgs& a) { down = a.button; };
  form.image("back").onMouseUp = [&](const MouseArgs& a) { up = a.button; };
  env.backend.click(175, 175, button::Right);
  env.runtime.pump();
  EXPECT_EQ(down, button::Right);
  EXPECT_EQ(up, button::Right);
}

}  // namespace
}  // namespace platform
