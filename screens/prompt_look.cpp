// @file The settings prompt's look: the game's palette, its fonts and the buttons' words.
#include <string>

#include "screens/designs.h"
#include "screens/texts.h"

namespace screens {

const platform::DialogLook& promptLook() {
  using platform::makePixel;
  static const platform::DialogLook look{
      .panel = makePixel(34, 46, 130),  // the field's dark blue
      .titleBar = makePixel(22, 30, 92),
      .lines = makePixel(164, 164, 211),  // the status panels' lavender
      .titleText = makePixel(231, 231, 250),
      .promptText = makePixel(240, 240, 252),
      .fieldBack = makePixel(14, 19, 60),
      .fieldText = makePixel(255, 255, 255),
      .button = makePixel(52, 66, 160),
      .buttonHover = makePixel(76, 92, 188),
      .buttonPressed = makePixel(24, 32, 100),
      .titleFont = {"Arial", 9.75},   // 13 px
      .promptFont = {"Arial", 12.0},  // 16 px
      .fieldFont = {"Arial", 12.0},
      .okLabel = std::string(texts::menu::kPromptOk),
      .cancelLabel = std::string(texts::menu::kPromptCancel),
  };
  return look;
}

}  // namespace screens
