// @file Screen designs as data: the forms and controls in their design state.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/text.h"
#include "platform/units.h"

namespace platform {

enum class ControlKind { PictureBox, Image, Label, Shape, Timer };
enum class Alignment { Left, Center, Right };

// One control in its design state. Positions in twips from the container's top-left.
struct ControlDesign {
  ControlKind kind = ControlKind::Image;
  std::string name;
  int index = -1;  // member of a control array when >= 0
  double left = 0, top = 0, width = 0, height = 0;
  bool visible = true;
  const Picture* picture = nullptr;  // image picture, or picture box background
  std::string tag;
  std::string caption;  // labels
  ColorRef foreColor = kSystemWindowText;
  ColorRef backColor = kSystemWindowBackground;
  FontSpec font;
  Alignment alignment = Alignment::Left;
  ColorRef borderColor = 0;  // shapes
  int borderWidth = 1;
  bool fontTransparent = true;          // picture boxes
  int interval = 0;                     // timers, ms
  bool enabled = false;                 // timers
  std::vector<ControlDesign> children;  // picture box contents, front first
};

struct FormDesign {
  std::string name;
  std::string caption;
  ColorRef backColor = 0;
  const Picture* icon = nullptr;
  std::vector<ControlDesign> controls;  // front first
};

}  // namespace platform
