// @file The test build's probe: the same game, telling its tests on standard output what each
// frame it shows holds, so that a test follows the game's own ticks instead of guessing them
// from screenshots. Compiled into voltaris_probed alone, never into what players get.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "game/module1.h"
#include "platform/backend.h"
#include "platform/units.h"

namespace {

// The real window, passed through; each present is followed by one line about the frame.
class ProbedBackend : public platform::Backend {
 public:
  ProbedBackend(std::unique_ptr<platform::Backend> window, const game::Module1* const& watched)
      : window_(std::move(window)), watched_(watched) {}

  int screenWidth() const override { return window_->screenWidth(); }
  int screenHeight() const override { return window_->screenHeight(); }
  double pixelScale() const override { return window_->pixelScale(); }
  std::int64_t nowMs() override { return window_->nowMs(); }
  bool waitEvent(platform::Event& out, std::int64_t timeoutMs) override {
    return window_->waitEvent(out, timeoutMs);
  }
  void present(const platform::Canvas& frame, platform::Rect dirty) override {
    window_->present(frame, dirty);
    tell();
  }
  void present(const platform::Canvas& frame, std::span<const platform::Rect> dirty) override {
    window_->present(frame, dirty);
    tell();
  }
  platform::Canvas* screenCanvas() override { return window_->screenCanvas(); }
  std::optional<platform::Pixel> windowBackground() const override {
    return window_->windowBackground();
  }
  void beep() override { window_->beep(); }
  std::uint64_t randomSeed() override { return window_->randomSeed(); }
  double cssPixelsPerPixel() const override { return window_->cssPixelsPerPixel(); }
  std::optional<platform::DoubleClickRule> doubleClickRule() const override {
    return window_->doubleClickRule();
  }
  bool touchScreen() const override { return window_->touchScreen(); }
  void promptOpened(const platform::PromptShown& prompt) override { window_->promptOpened(prompt); }
  void promptClosed() override { window_->promptClosed(); }
  void setCaption(const std::string& caption, const platform::Picture* icon) override {
    window_->setCaption(caption, icon);
  }

 private:
  // One line a frame, once it is on the screen: its number, the head's centre in the field's
  // pixels (as drawn), the heading, the length, the volts collected and whether the game is over.
  void tell() {
    if (!watched_) return;  // a frame shown before the screens were made
    const game::Module1& m = *watched_;
    const int half = m.headSize / 2 / platform::kTwipsPerPixel;
    std::printf("frame %llu head %d %d heading %d length %d volts %.2f over %d\n",
                static_cast<unsigned long long>(++frames_), platform::twipsToPixels(m.headX) + half,
                platform::twipsToPixels(m.headY) + half, int(m.heading), int(m.snakeLength),
                m.voltage, m.gameOver ? 1 : 0);
    std::fflush(stdout);
  }

  std::unique_ptr<platform::Backend> window_;
  const game::Module1* const& watched_;
  std::uint64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<platform::Backend> probed(std::unique_ptr<platform::Backend> window,
                                          const game::Module1* const& watched) {
  return std::make_unique<ProbedBackend>(std::move(window), watched);
}
