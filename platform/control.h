// @file A control's common part (place, visibility, mouse events) and what it needs of its form.
#pragma once

#include <functional>
#include <string>

#include "platform/canvas.h"
#include "platform/design.h"
#include "platform/form_host.h"
#include "platform/pixel_scale.h"
#include "platform/units.h"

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
  // The screen's scale and its count of compositions (picture boxes draw at the one and report
  // against the other).
  virtual const Composing& composing() const = 0;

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
  // Place in pixels on the form (picture_box.cpp: it adds the container's).
  Rect formPixelRect() const;
  // The form pixels the control may paint on (wider than its place for thick outlines).
  Rect paintedRect() const { return damageRect(); }
  // The parts of paintedRect the control may paint on: the whole of it, or an outline's edges.
  virtual std::vector<Rect> paintedParts() const { return {paintedRect()}; }

  // The device pixels that show the control's place on a screen drawn at scale.
  Rect deviceRect(const PixelScale& scale) const { return scale.toDevice(formPixelRect()); }

  // Whether the mouse over this control reaches it (images without a picture do).
  virtual bool receivesMouse() const { return true; }
  // Draws the control onto the form's frame, which shows the form at scale; clip is in the
  // frame's (device) pixels.
  virtual void paint(Canvas& frame, const PixelScale& scale, Rect clip) const = 0;

  std::function<void()> onClick;
  MouseHandler onMouseMove;
  MouseHandler onMouseDown;
  MouseHandler onMouseUp;

 protected:
  void invalidate() const;  // marks the control's area for repainting
  static Rect offset(Rect r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }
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

}  // namespace platform
