// @file The compositor: what changed is composed and presented once, nothing when nothing
// changed, the whole screen at a new scale, and picture boxes settled before composing.
#include <gtest/gtest.h>

#include "support.h"

namespace platform {
namespace {

using testing::design;

constexpr Pixel kBlue = 0x0000FF;

TEST(Compositor, PresentsWhatChangedOnceAndNothingWhenNothingDid) {
  testing::Parts parts;
  FormDesign d;
  d.backColor = rgb(0, 0, 255);
  Form form(parts, d);
  form.Show();
  const int shown = parts.backend.presents();
  parts.compositor.presentIfDirty();
  EXPECT_EQ(parts.backend.presents(), shown + 1);
  EXPECT_EQ(parts.backend.lastDirty(), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(parts.backend.screen().at(400, 300), kBlue);

  parts.compositor.presentIfDirty();
  EXPECT_EQ(parts.backend.presents(), shown + 1);

  const std::uint64_t generation = parts.compositor.composeGeneration();
  form.invalidate({10, 20, 30, 40});
  parts.compositor.presentIfDirty();
  parts.compositor.presentIfDirty();
  EXPECT_EQ(parts.backend.presents(), shown + 2);
  EXPECT_EQ(parts.backend.lastDirty(), (Rect{10, 20, 30, 40}));
  EXPECT_EQ(parts.compositor.composeGeneration(), generation + 1);

  // Whatever the window held was composed at the old scale.
  parts.backend.setPixelScale(2);
  parts.compositor.presentIfDirty();
  EXPECT_EQ(parts.backend.presents(), shown + 3);
  EXPECT_EQ(parts.backend.lastDirty(), (Rect{0, 0, 1600, 1200}));
  EXPECT_TRUE(parts.compositor.pixelScale() == PixelScale(2));
}

// A box that is drawn, cleared and drawn again waits to be settled; nobody but the compositor
// settles it, when its form is the one in front.
TEST(Compositor, SettlesTheFrontFormsBoxesNestedOnesTooBeforeComposing) {
  testing::Parts parts;
  FormDesign d;
  ControlDesign outer = design(ControlKind::PictureBox, "Outer", 100, 100, 300, 300);
  outer.children = {design(ControlKind::PictureBox, "Inner", 20, 20, 200, 200)};
  d.controls = {outer};
  Form a(parts, d);
  Form b(parts, d);
  auto drawRing = [](Form& form, double x) {
    PictureBox& inner = form.pictureBox("Inner");
    inner.Cls();
    inner.Circle(x, 1500, 600, rgb(255, 255, 0));
  };
  for (Form* f : {&b, &a}) {
    f->Show();
    drawRing(*f, 1500);
    parts.compositor.presentIfDirty();
  }

  // The form as it is with its box settled by hand (as screenshots do).
  auto settled = [&](Form& form) {
    form.pictureBox("Inner").settledSurface();
    return parts.compositor.render(form);
  };
  drawRing(a, 1800);
  drawRing(b, 1800);  // behind a
  parts.compositor.presentIfDirty();
  const Canvas shownA = parts.backend.screen();
  EXPECT_EQ(shownA, settled(a));

  b.Show();
  parts.compositor.presentIfDirty();
  const Canvas shownB = parts.backend.screen();
  EXPECT_EQ(shownB, settled(b));
}

}  // namespace
}  // namespace platform
