// @file The screens drawn at a fractional scale: pictures and text drawn for the screen's own
// pixels (no row or column repeated, as stretching a smaller picture repeats every second or
// third), and a change of scale drawing everything again at the new one.
#include <gtest/gtest.h>

#include <tuple>
#include <string>

#include "platform/canvas.h"
#include "tests/soak/program.h"

namespace menu {
namespace {

using platform::Canvas;
using platform::Rect;

constexpr double kScale = 1.57;  // a 1920 × 1080 screen showing the game with its frame

// The share of area's lines (rows, or columns) that repeat the line before, among the lines
// that are not one colour throughout.
double repeatedShare(const Canvas& c, Rect area, bool columns) {
  const int lines = columns ? area.w : area.h;
  const int length = columns ? area.h : area.w;
  auto at = [&](int line, int i) {
    return columns ? c.at(area.x + line, area.y + i) : c.at(area.x + i, area.y + line);
  };
  int inked = 0, repeated = 0;
  for (int line = 1; line < lines; ++line) {
    bool plain = true, same = true;
    for (int i = 0; i < length; ++i) {
      plain = plain && at(line, i) == at(line, 0);
      same = same && at(line, i) == at(line - 1, i);
    }
    if (plain) continue;
    ++inked;
    if (same) ++repeated;
  }
  return inked == 0 ? 0 : static_cast<double>(repeated) / inked;
}

// The whole program with the game screen shown a few ticks in, at a scale.
struct Shown : soak::Program {
  explicit Shown(double scale) : soak::Program(platform::HeadlessBackend::kDefaultSeed) {
    backend.setPixelScale(scale);
    rt.pump();
  }
  void play(int ticks) {
    if (!inGame()) game.form().Show();
    for (int i = 0; i < ticks; ++i) game.Timer1_Timer();
    rt.pump();
  }
};

struct Lines {
  double rows, columns;
};

Lines linesOf(const Canvas& frame, Rect area) {
  return {repeatedShare(frame, area, false), repeatedShare(frame, area, true)};
}

TEST(AtAFractionalScale, PicturesAndTextRepeatNoMoreLinesThanAtOne) {
  struct Seen {
    Lines swirl, rays, title;
  };
  auto look = [](double scale) {
    Shown s(scale);
    const platform::PixelScale ps(scale);
    Seen seen;
    const Canvas menuFrame = s.rt.render(s.menu.form());
    seen.swirl = linesOf(menuFrame, s.menu.form().pictureBox("Picture1").deviceRect(ps));
    s.play(3);
    const Canvas gameFrame = s.rt.render(s.game.form());
    seen.rays = linesOf(gameFrame, s.game.form().pictureBox("Picture1").deviceRect(ps));
    seen.title = linesOf(gameFrame, s.game.form().label("Label5").deviceRect(ps));
    return seen;
  };
  const Seen one = look(1);
  const Seen scaled = look(kScale);
  // Stretching by 1.57 would repeat about a third of the lines; a larger font's wider stems
  // repeat a few columns of their own.
  constexpr double kMore = 0.05;
  for (const auto& [name, at1, atScale] :
       {std::tuple{"swirl", one.swirl, scaled.swirl}, std::tuple{"rays", one.rays, scaled.rays},
        std::tuple{"title", one.title, scaled.title}}) {
    EXPECT_LE(atScale.rows, at1.rows + kMore) << name << " rows";
    EXPECT_LE(atScale.columns, at1.columns + kMore) << name << " columns";
  }
}

// A window that changes its scale mid-game shows what a window at that scale all along shows:
// the field's drawing, the frame and the texts are all drawn again.
TEST(ChangeOfScale, DrawsEverythingAgainAtTheNewScale) {
  Shown changed(1);
  changed.play(5);
  changed.backend.setPixelScale(kScale);
  changed.backend.expose();
  changed.play(1);
  Shown throughout(kScale);
  throughout.play(5);
  throughout.play(1);
  ASSERT_EQ(changed.backend.screen().width(), throughout.backend.screen().width());
  EXPECT_TRUE(changed.backend.screen() == throughout.backend.screen());
}

}  // namespace
}  // namespace menu
