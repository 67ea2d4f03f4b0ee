// @file Cost of getting a frame to the window: the dirty-rectangle copy with and without the
// whole-number enlargement for big screens.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sdl/presenting.h"

namespace {

using platform::Canvas;
using platform::Pixel;
using platform::Rect;

// Args: logical width, height, scale, dirty square side (0: the whole frame).
void BM_CopyScaled(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const int scale = static_cast<int>(state.range(2));
  const int side = static_cast<int>(state.range(3));
  Canvas frame(w, h, 0x204080);
  std::vector<Pixel> surface(static_cast<std::size_t>(w) * scale * h * scale);
  const Rect dirty = side ? Rect{w / 2, h / 2, side, side} : frame.bounds();
  for (auto _ : state) {
    platform::sdl::copyScaled(frame, dirty, scale, surface.data(),
                              w * scale * static_cast<int>(sizeof(Pixel)),
                              {0, 0, w * scale, h * scale});
    benchmark::DoNotOptimize(surface.data());
  }
  const int copied = side ? side * side : w * h;
  state.SetBytesProcessed(state.iterations() * copied * scale * scale * sizeof(Pixel));
}
BENCHMARK(BM_CopyScaled)
    ->Args({1024, 768, 1, 0})   // full repaint, ordinary screen
    ->Args({800, 600, 2, 0})    // full repaint, 1600 × 1200
    ->Args({800, 600, 3, 0})    // full repaint, 2400 × 1800
    ->Args({800, 600, 2, 61});  // a game step's head-sized change, enlarged

}  // namespace
