// @file The two screens in their design state, the prompt's look, and the field's fixed geometry.
#pragma once

#include "platform/design.h"
#include "platform/dialog_look.h"

namespace screens {

// The menu screen: picture area with the entries, page panel, labels, OK mark and frame.
const platform::FormDesign& form1Design();
// The game screen: the field, the hidden picture/colour/font sources, frame shapes, timer.
const platform::FormDesign& form2Design();
// The settings prompt: the field's dark blue, the status panels' lavender, Czech buttons.
const platform::DialogLook& promptLook();

// Both screens' picture areas, in twips (800 × 600 pixels).
inline constexpr double kAreaWidth = 12000;
inline constexpr double kAreaHeight = 9000;

}  // namespace screens
