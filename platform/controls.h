// @file Controls of a form: picture box, image, label, shape and timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/design.h"
#include "platform/form_host.h"
#include "platform/retained.h"
#include "platform/text.h"

namespace platform {

class PictureBox;

// Mouse event arguments: the button mask, the shift state and the position in twips
// relative to the control that receives the event.
struct MouseArgs {
  int button = 0;
  int shift = 0;
  double x = 0, y = 0;
};

using MouseHandler = std::function<void(const MouseArgs&)>;
using KeyHandler = std::function<void(int keyCode, int shift)>;

// What a control needs of the form it is on; the form implements it.
class ControlHost {
 public:
  // Marks a form-pixel rectangle as changed (nothing while the form is hidden).
  virtual void invalidate(Rect pixels) const = 0;
  // The run time's side for forms and controls.
  virtual FormHost& host() const = 0;

 protected:
  ~ControlHost() = default;
};

// Common part of every control: name, place, visibility and mouse events.
class Control {
 public:
  Control(ControlHost& form, PictureBox* container, const ControlDesign& design);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  ControlHost& form() const { return form_; }
  PictureBox* container() const { return container_; }

  double left() const { return left_; }
  double top() const { return top_; }
  double width() const { return width_; }
  double height() const { return height_; }
  // Moves and sizes the control in twips; the two-argument form keeps the size.
  virtual void move(double left, double top, double width, double height);
  void move(double left, double top) { move(left, top, width_, height_); }

  bool visible() const { return visible_; }
  void setVisible(bool visible);

  // Place in pixels relative to the container (the form's client area or the picture box).
  Rect pixelRect() const;
  // Place in pixels on the form.
  Rect formPixelRect() const;
  // The form pixels the control may paint on (wider than its place for thick outlines).
  Rect paintedRect() const { return damageRect(); }
  // The parts of paintedRect the control may paint on: the whole of it, or an outline's edges.
  virtual std::vector<Rect> paintedParts() const { return {paintedRect()}; }

  // Whether the mouse over this control reaches it (images without a picture do).
  virtual bool receivesMouse() const { return true; }
  // Draws the control onto the form's frame; origin is the container's top-left in pixels.
  virtual void paint(Canvas& frame, int originX, int originY, Rect clip) const = 0;

  std::function<void()> onClick;
  MouseHandler onMouseMove;
  MouseHandler onMouseDown;
  MouseHandler onMouseUp;

 protected:
  void invalidate() const;  // marks the control's area for repainting
  // The form pixels the control may draw on (wider than its rectangle for thick outlines).
  virtual Rect damageRect() const { return formPixelRect(); }

 private:
  ControlHost& form_;
  PictureBox* container_;
  ControlKind kind_;
  std::string name_;
  int index_;
  double left_, top_, width_, height_;
  bool visible_;
};

class Image : public Control {
 public:
  Image(ControlHost& form, PictureBox* container, const ControlDesign& design);
  const Picture* picture() const { return picture_; }
  void setPicture(const Picture* picture);
  const std::string& tag() const { return tag_; }
  void paint(Canvas& frame, int originX, int originY, Rect clip) const override;

 private:
  const Picture* picture_;
  std::string tag_;
};

// A fixed-size transparent label; text wraps at spaces within the width, the pair
// line feed + carriage return (10, 13) is one line break, and only whole lines that fit show.
class Label : public Control {
 public:
  Label(ControlHost& form, PictureBox* container, const ControlDesign& design);
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  ColorRef foreColor() const { return foreColor_; }
  const FontSpec& font() const { return font_; }
  Alignment alignment() const { return alignment_; }
  // The lines the label shows, after wrapping and cutting to its height.
  const std::vector<std::string>& visibleLines() const;
  void paint(Canvas& frame, int originX, int originY, Rect clip) const override;

 private:
  std::string caption_;
  ColorRef foreColor_;
  FontSpec font_;
  Alignment alignment_;
  // Wrapping measures every word, so the result is kept until the caption or the size changes.
  mutable std::vector<std::string> lines_;
  mutable bool linesValid_ = false;
  mutable int linesWidth_ = 0, linesHeight_ = 0;  // pixel size the lines were made for
};

// An outline rectangle; its line of borderWidth pixels is centred on the edge.
class Shape : public Control {
 public:
  Shape(ControlHost& form, PictureBox* container, const ControlDesign& design);
  ColorRef borderColor() const { return borderColor_; }
  void setBorderColor(ColorRef color);
  int borderWidth() const { return borderWidth_; }
  bool receivesMouse() const override { return false; }
  void paint(Canvas& frame, int originX, int originY, Rect clip) const override;
  std::vector<Rect> paintedParts() const override;

 protected:
  Rect damageRect() const override;

 private:
  ColorRef borderColor_;
  int borderWidth_;
};

// Raster operations PaintPicture accepts.
inline constexpr unsigned kSrcPaint = 0x00EE0086u;

// A picture box: a drawing surface over a background picture, holding child controls.
// Drawing coordinates are twips (single precision, may be fractional).
//
// What is drawn after a Cls is kept (platform/retained.h). The next Cls does not repaint at
// once: the drawing that follows is collected, and settle(), which the run time calls before it
// composes the screen, redraws only where it differs from the last, with the same pixels a
// full redraw gives.
class PictureBox : public Control {
 public:
  PictureBox(ControlHost& form, PictureBox* container, const ControlDesign& design);
  ~PictureBox() override;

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

  // The drawing surface as last settled (after a Cls, settle() first to see what followed);
  // empty while the box was never drawn on.
  const Canvas& surface() const { return surface_; }
  const Picture* backgroundPicture() const { return background_; }
  // Redraws what changed since the drawing before the last Cls and reports it for repainting.
  void settle();
  // The drawing as it is now: settled first (tests and screenshots read it so).
  const Canvas& settledSurface() {
    settle();
    return surface_;
  }
  // Every Cls repaints the whole box at once (the reference the settled drawing is tested
  // against) instead of settling.
  void setRedrawInFull(bool inFull) { redrawInFull_ = inFull; }
  bool redrawsInFull() const { return redrawInFull_; }
  using Control::move;
  // A new size gives a new surface: the drawing is kept at its top-left, the rest is background.
  void move(double left, double top, double width, double height) override;
  void paint(Canvas& frame, int originX, int originY, Rect clip) const override;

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
    Unrecorded,  // drawn on, but what was drawn since the last Cls is not all kept
    Recorded,    // drawn, and every operation since the last Cls kept
    Deferred,    // a Cls waits to be settled: the operations since are kept, not yet drawn
  };
  // Draws op now, or only collects it while a Cls waits to be settled; kept either way.
  void draw(DrawOp op);
  void resizeSurface();
  void ensureSurface();  // a box that was never drawn on shows its background without a copy
  // The back colour where the picture does not cover area, then the picture; the box's top-left
  // lies at (x, y) of canvas.
  void paintBackground(Canvas& canvas, int x, int y, Rect area) const;
  void markDrawn(Rect pixels);
  void stopRecording();  // the surface changed outside the drawing operations

  // The surface areas already reported as changed since the run time last composed the screen:
  // a thousand pictures painted inside an area cleared since need not each report again.
  std::vector<Rect> reported_;
  std::uint64_t reportedGeneration_ = ~std::uint64_t{0};

  const Picture* background_;
  Canvas surface_;
  State state_ = State::Bare;
  bool redrawInFull_ = false;
  DrawList ops_;       // drawn since the last Cls, in order
  DrawList previous_;  // drawn between the two Cls before
  std::vector<std::unique_ptr<Control>> children_;
};

// Fires onTimer every interval ms while enabled, from the event loop, never nested.
class Timer {
 public:
  Timer(FormHost& host, const ControlDesign& design);
  const std::string& name() const { return name_; }
  int interval() const { return interval_; }
  void setInterval(int ms);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool running() const { return enabled_ && interval_ > 0; }  // a timer with interval 0 never fires
  long long nextDue() const { return nextDue_; }  // backend clock, ms; valid while enabled
  // Runs onTimer if the timer is still due at now (an earlier handler may have stopped or
  // rescheduled it), then schedules the next time unless the handler did.
  void fireIfDue(long long now);

  std::function<void()> onTimer;

 private:
  void schedule();
  FormHost& host_;
  std::string name_;
  int interval_;
  bool enabled_;
  long long nextDue_ = 0;
  unsigned schedules_ = 0;  // lets fireIfDue see that the handler rescheduled its own timer
};

}  // namespace platform
