// @file The desktop's tests here compare whole frames pixel for pixel: they see the window at
// scale 1 (as a player who fixes it), unless a test unsets VOLTARIS_SCALE to see the largest.
#include <cstdlib>

namespace {

const bool kScaleOne = [] { return setenv("VOLTARIS_SCALE", "1", 0) == 0; }();

}  // namespace
