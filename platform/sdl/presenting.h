// @file The scaled copy onto the desktop window's surface: the display's whole-number scale and
// the enlarged copy of changed blocks.
#pragma once

#include "platform/canvas.h"

namespace platform::sdl {

// Largest whole s with pictureWidth·s ≤ width and pictureHeight·s ≤ height; 1 on anything
// smaller, so a display twice as big as the picture does not shrink the game to a corner.
int displayScale(int width, int height, int pictureWidth, int pictureHeight);

// Copies srcRect of src, enlarged scale times, into a 0x00RRGGBB buffer (dstPitch bytes a row)
// that holds the enlarged picture's area dstArea; clipped to both src and dstArea.
void copyScaled(const Canvas& src, Rect srcRect, int scale, void* dst, int dstPitch, Rect dstArea);

}  // namespace platform::sdl
