// @file Pictures at another size than their own: a filtered resampling, and the built-in
// pictures kept at the sizes the screen's scale asks for.
#pragma once

#include "platform/canvas.h"

namespace platform {

// src at width × height: each pixel the average of the source area it covers where the picture
// shrinks, a bicubic (Catmull-Rom) interpolation where it grows. Never repeats a row or column.
Canvas resample(const Canvas& src, int width, int height);

// A built-in picture at width × height pixels: its own pixels at its own size, else resampled
// once and kept until releasePixels(picture).
const Canvas& pixelsOf(const Picture& picture, int width, int height);
// Frees the resampled sizes of a picture (releasePixels does, with its own pixels).
void releaseScaledPixels(const Picture& picture);

}  // namespace platform
