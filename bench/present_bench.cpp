// @file Cost of getting a frame to the window: the dirty-rectangle copy of a frame already at
// the screen's resolution, on ordinary and large screens.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sdl/presenting.h"

namespace {

using platform::Canvas;
using platform::Pixel;
using platform::Rect;

// Args: frame width, height (device pixels), dirty square side (0: the whole frame).
void BM_CopyBlock(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const int side = static_cast<int>(state.range(2));
  Canvas frame(w, h, 0x204080);
  std::vector<Pixel> surface(static_cast<std::size_t>(w) * h);
  const Rect dirty = side ? Rect{w / 2, h / 2, side, side} : frame.bounds();
  for (auto _ : state) {
    platform::sdl::copyBlock(frame, dirty, surface.data(), w * static_cast<int>(sizeof(Pixel)),
                             frame.bounds());
    benchmark::DoNotOptimize(surface.data());
  }
  const int copied = side ? side * side : w * h;
  state.SetBytesProcessed(state.iterations() * copied * sizeof(Pixel));
}
BENCHMARK(BM_CopyBlock)
    ->Args({1024, 768, 0})     // full repaint, ordinary screen
    ->Args({1920, 1080, 0})    // full repaint, 1080p at 1.57
    ->Args({3840, 2160, 0})    // full repaint, 4K
    ->Args({1920, 1080, 96});  // a game step's head-sized change at 1.57

}  // namespace
