// @file A form: a top-level screen built from its design, with load, show, hide and unload.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/design.h"
#include "platform/form_host.h"

namespace platform {

inline constexpr int kWindowNormal = 0;
inline constexpr int kWindowMaximized = 2;

class Form : public ControlHost {
 public:
  // host: the run time (platform/runtime.h), which implements what forms need of it.
  Form(FormHost& host, const FormDesign& design);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // The run time's side for forms and controls (platform/form_host.h).
  FormHost& host() const { return host_; }
  const Composing& composing() const override { return host_.composing(); }
  const FormDesign& design() const { return design_; }

  // Loads the form if it is not loaded (building its controls, then running onLoad once),
  // then shows it in front of the other forms.
  void Show();
  // Hides the form; it keeps its controls and state.
  void Hide();
  // Destroys the controls and timers. Harmless when not loaded. Safe inside one of the form's
  // own handlers: the objects stay valid until the outermost handler returns.
  void Unload();
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }

  int WindowState = kWindowNormal;
  ColorRef BackColor;

  // Runs when the form loads, after its controls exist: bind handlers here, then load.
  std::function<void()> onLoad;
  // Form_MouseMove: the pointer over the form's own background.
  MouseHandler onMouseMove;

  // Controls by name (and index for control arrays); nullptr when absent or not loaded.
  Control* find(const std::string& name, int index = -1) const;
  PictureBox& pictureBox(const std::string& name) const;
  Image& image(const std::string& name, int index = -1) const;
  Label& label(const std::string& name) const;
  Shape& shape(const std::string& name, int index = -1) const;
  Timer& timer(const std::string& name) const;

  // Controls directly on the form, front first.
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }
  // The picture box that holds the keyboard focus.
  PictureBox* focus() const { return focus_; }

  // Draws the form (background and visible controls) into frame, which shows it at scale,
  // limited to clip (device pixels).
  void paint(Canvas& frame, Rect clip, const PixelScale& scale = {}) const;
  // The screen's scale changed: picture boxes draw their surfaces again at it.
  void followScale();
  // The front-most visible control that receives the mouse at a form pixel, or nullptr for the
  // form's own background. Fills in the control's origin on the form in pixels.
  Control* hitTest(int x, int y, int* originX = nullptr, int* originY = nullptr) const;

  // Marks a form-pixel rectangle as changed (nothing while the form is hidden).
  void invalidate(Rect pixels) const override;

 private:
  // Creates the controls of designs, inside container (nullptr: on the form itself).
  void build(const std::vector<ControlDesign>& designs, PictureBox* container);
  std::unique_ptr<Control> create(const ControlDesign& d, PictureBox* container);
  // A hidden form needs none of its decoded pictures until it shows again.
  void releasePictures() const;

  FormHost& host_;
  const FormDesign& design_;
  bool loaded_ = false;
  bool visible_ = false;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<Control*> all_;  // every control, nested ones included, for lookups
  PictureBox* focus_ = nullptr;
};

// Starts decoding, on other threads, the pictures a form shows when it opens (its visible
// picture boxes' backgrounds and visible images), while the program is still starting.
void decodeAhead(const FormDesign& design);

}  // namespace platform
