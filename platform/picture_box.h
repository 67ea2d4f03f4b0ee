// @file A picture box: a drawing surface holding child controls.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/design.h"
#include "platform/retained.h"
#include "platform/text.h"

namespace platform {

// Raster operations PaintPicture accepts.
inline constexpr unsigned kSrcPaint = 0x00EE0086u;

// A picture box: a drawing surface over a background picture, holding child controls.
// Drawing coordinates are twips (single precision, may be fractional).
//
// What is drawn after a Cls is kept (platform/retained.h). The next Cls does not repaint at
// once: the drawing that follows is collected, and settle(), which the compositor calls for the
// front form's boxes before it composes the screen, reports only where it differs from the last.
//
// A box whose drawing is kept has no surface of its own: it draws straight into the screen the
// compositor composes, from the background up, and the screen's pixels are its copy. It repaints
// there only what changed, what was painted over it (its children, controls in front of it)
// and everything when the screen may have lost it (Composing::screenGeneration); a canvas it was
// not last composed into gets the whole drawing. Pixels come out as a full redraw gives them.
class PictureBox : public Control {
 public:
  PictureBox(ControlHost& form, PictureBox* container, const ControlDesign& design);

  // Children, front first.
  const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
  void addChild(std::unique_ptr<Control> child) { children_.push_back(std::move(child)); }

  // Erases all drawing and text, leaving the background picture (or the back colour).
  void Cls();
  // Paints a picture at its own size with its top-left at (x, y); only SRCPAINT is supported.
  void PaintPicture(const Picture& picture, double x, double y, unsigned rasterOp = kSrcPaint);
  // A one-pixel outline circle around (x, y).
  void Circle(double x, double y, double radius, ColorRef color);
  // Prints one text at (CurrentX, CurrentY) and moves the print position to the next line.
  void Print(std::string_view text);
  // Prints a number with one blank before it and one after it.
  void PrintNumber(double value);

  double CurrentX = 0;
  double CurrentY = 0;
  ColorRef ForeColor;
  ColorRef BackColor;
  bool FontTransparent;
  FontSpec Font;

  const Picture* backgroundPicture() const { return background_; }
  // Finds what changed since the drawing before the last Cls and reports it for repainting.
  void settle();
  // The box's pixels as they are now, settled first (tests read them so); empty while the box
  // was never drawn on.
  Canvas settledSurface();
  // Every Cls repaints the whole box at once (the reference the settled drawing is tested
  // against) instead of settling.
  void setRedrawInFull(bool inFull) { redrawInFull_ = inFull; }
  bool redrawsInFull() const { return redrawInFull_; }
  using Control::move;
  // A new size gives a new surface: the drawing is kept at its top-left, the rest is background.
  void move(double left, double top, double width, double height) override;
  // The screen's scale changed: the surface is drawn again at it, from the kept drawing.
  void followScale();
  void paint(Canvas& frame, const PixelScale& scale, Rect clip) const override;
  // Something else was just painted over the pixels of the last frame composed at device (its
  // pixels): the box paints its drawing there again when that is next composed.
  void paintedOver(Rect device) const;
  // The box is hidden: nothing of it stays on the screen.
  void leftScreen() const;

  KeyHandler onKeyDown;
  KeyHandler onKeyUp;
  // The window lost the keyboard while this box had the focus (held keys already let go).
  std::function<void()> onLostFocus;
  // A gamepad's Start pressed while this box has the focus: true when the screen took it,
  // false to have it be Enter.
  std::function<bool()> onPadStart;

 private:
  enum class State : std::uint8_t {
    Bare,        // never drawn on: shows its background with no surface of its own
    Unrecorded,  // drawn on, but what was drawn since the last Cls is not all kept: a surface
    Recorded,    // every operation since the last Cls (or since it was bare) kept
    Deferred,    // a Cls waits to be settled: the operations since are kept, the ones before shown
  };
  // Where the drawing was last composed into a screen: which canvas, where on it, at which
  // screen generation, and the parts of it (surface pixels) that do not show the drawing now.
  struct OnScreen {
    const Pixel* pixels = nullptr;
    const Pixel* secondRow = nullptr;
    int width = 0, height = 0;
    Rect place;
    std::uint64_t generation = 0;
    std::vector<Rect> stale;
  };
  // Draws op now, or only collects it while a Cls waits to be settled; kept either way.
  void draw(DrawOp op);
  void resizeSurface(Rect before);
  // The surface's size at its grid, at the top-left.
  Rect surfaceBounds() const;
  const DrawList& shownDrawing() const { return state_ == State::Deferred ? previous_ : ops_; }
  // The kept drawing made a surface of pixels (it can no longer be kept as a list).
  void keepAsPixels(Rect bounds);
  // The drawing from the background up on frame inside area, the surface's top-left at at.
  void drawOn(Canvas& frame, Rect at, Rect area) const;
  // paint() for a box whose drawing is kept: what frame does not show of it yet.
  void paintDrawing(Canvas& frame, Rect at, Rect area) const;
  void markStale(Rect surfacePixels) const;
  // Where the box's drawing lands on its surface at the screen's scale now.
  SurfaceGrid currentGrid() const;
  // The surface made again on grid (and at its size there): from the kept drawing, or where it
  // is not kept, from the old surface resampled.
  void regrid(const SurfaceGrid& grid);
  // The back colour where the picture does not cover area, then the picture at grid's scale;
  // the box's top-left lies at (x, y) of canvas.
  void paintBackground(Canvas& canvas, int x, int y, Rect area, const SurfaceGrid& grid) const;
  void paintBackground(Canvas& canvas, Rect area) const {
    paintBackground(canvas, 0, 0, area, grid_);
  }
  void markDrawn(Rect pixels);
  void stopRecording();  // the surface changed outside the drawing operations
  void markChanged(Rect pixels) {  // for the screen and the run time
    markStale(pixels);
    markDrawn(pixels);
  }

  // The surface areas already reported as changed since the run time last composed the screen:
  // a thousand pictures painted inside an area cleared since need not each report again.
  std::vector<Rect> reported_;
  std::uint64_t reportedGeneration_ = ~std::uint64_t{0};

  const Picture* background_;
  Canvas surface_;      // while Unrecorded only
  mutable OnScreen onScreen_;
  SurfaceGrid grid_;  // the surface's, and of the operations kept
  State state_ = State::Bare;
  bool redrawInFull_ = false;
  DrawList ops_;       // drawn since the last Cls, in order
  DrawList previous_;  // drawn between the two Cls before
  std::vector<std::unique_ptr<Control>> children_;
};

// A picture box keeps its drawing in the screen's own pixels, so it is told whatever else is
// painted there. Before controls (front first) are painted back to front from the one at index
// backmost, inside clip of a frame at scale, over a fill of clip where filled: every picture box
// among them is told what is painted under it first.
void notePaintedUnder(const std::vector<std::unique_ptr<Control>>& frontFirst,
                      std::size_t backmost, bool filled, const PixelScale& scale, Rect clip);
// After they were painted: every picture box among them is told what the ones in front of it
// painted over it.
void notePaintedOver(const std::vector<std::unique_ptr<Control>>& frontFirst,
                     const PixelScale& scale, Rect clip);

}  // namespace platform
