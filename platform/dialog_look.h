// @file How the input box looks and what its buttons say: handed in by the program, plain greys
// and English words when it hands in nothing.
#pragma once

#include <string>

#include "platform/text.h"
#include "platform/units.h"

namespace platform {

struct DialogLook {
  Pixel panel = makePixel(236, 236, 236);  // the dialog's face, around the prompt
  Pixel titleBar = makePixel(200, 200, 200);
  Pixel lines = makePixel(96, 96, 96);  // border, title rule, field frame, caret, button outlines
  Pixel titleText = makePixel(0, 0, 0);
  Pixel promptText = makePixel(0, 0, 0);  // the prompt and the button labels
  Pixel fieldBack = makePixel(255, 255, 255);
  Pixel fieldText = makePixel(0, 0, 0);
  Pixel button = makePixel(220, 220, 220);
  Pixel buttonHover = makePixel(232, 232, 232);
  Pixel buttonPressed = makePixel(180, 180, 180);

  FontSpec titleFont;
  FontSpec promptFont;  // the prompt and the button labels
  FontSpec fieldFont;

  std::string okLabel = "OK";
  std::string cancelLabel = "Cancel";
};

}  // namespace platform
