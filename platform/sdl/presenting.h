// @file The copy of changed blocks onto the desktop window's surface. The frame is already at
// the window's resolution: a block goes over as it is, only moved by the viewport's corner.
#pragma once

#include "platform/canvas.h"

namespace platform::sdl {

// Copies srcRect of src into a 0x00RRGGBB buffer (dstPitch bytes a row) that holds the frame's
// area dstArea (in the frame's pixels, reaching past it where the window has a margin); clipped
// to both src and dstArea.
void copyBlock(const Canvas& src, Rect srcRect, void* dst, int dstPitch, Rect dstArea);

}  // namespace platform::sdl
