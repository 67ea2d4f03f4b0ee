// @file The input box's dialog: layout, editing, buttons and painting in a given look; the run
// time's loop shows it and feeds it events.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/dialog_look.h"
#include "platform/keys.h"
#include "platform/pixel_scale.h"

namespace platform {

class InputDialog {
 public:
  enum class Outcome { Open, Ok, Cancel };

  // Longest answer in bytes; typing stops there rather than cutting a character in two.
  static constexpr std::size_t kMaxBytes = 64;

  // Lays the dialog out centred on a screen of the given size in pixels.
  InputDialog(std::string prompt, std::string title, int screenWidth, int screenHeight,
              DialogLook look = {});

  // Handles one event; returns whether the dialog looks different now.
  bool handle(const Event& e);
  Outcome outcome() const { return outcome_; }
  const std::string& text() const { return text_; }

  // Places in logical screen pixels.
  Rect bounds() const { return panel_; }
  Rect field() const { return field_; }
  Rect okButton() const { return ok_; }
  Rect cancelButton() const { return cancel_; }

  // Draws the whole dialog (it is opaque over its bounds) on a canvas that shows the screen at
  // scale.
  void paint(Canvas& canvas, const PixelScale& scale = {}) const;

 private:
  enum class Button { None, Ok, Cancel };
  Button buttonAt(int x, int y) const;
  bool step(int by);
  class Painter;
  void paintButton(const Painter& painter, Rect r, const std::string& label, Button which) const;

  DialogLook look_;
  std::string title_;
  std::string text_;
  Outcome outcome_ = Outcome::Open;
  Button hover_ = Button::None;
  Button pressed_ = Button::None;
  Rect panel_, titleBar_, promptArea_, field_, ok_, cancel_;
  std::vector<std::string> promptLines_;  // wrapped once, to the panel's width
};

}  // namespace platform
