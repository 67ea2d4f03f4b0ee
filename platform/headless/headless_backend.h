// @file A backend without a window: virtual screen, virtual clock, scripted input, beep counter.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  // A virtual screen of the given size in pixels.
  HeadlessBackend(int screenWidth, int screenHeight);

  void setScreenSize(int width, int height);
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  // Device pixels per logical pixel: frames come that much larger, input stays logical.
  double pixelScale() const override { return pixelScale_; }
  void setPixelScale(double scale) { pixelScale_ = scale; }

  // The clock moves only when the loop waits with nothing queued, or by stall().
  std::int64_t nowMs() override { return now_; }
  bool waitEvent(Event& out, std::int64_t timeoutMs) override;
  void present(const Canvas& frame, Rect dirty) override;
  void present(const Canvas& frame, std::span<const Rect> dirty) override;
  void beep() override { ++beeps_; }
  std::uint64_t randomSeed() override { return seed_; }
  double cssPixelsPerPixel() const override { return cssPixelsPerPixel_; }
  std::optional<DoubleClickRule> doubleClickRule() const override { return doubleClickRule_; }
  // As a system's settings change it, or nullopt where the port's count follows it already.
  void setDoubleClickRule(std::optional<DoubleClickRule> rule) { doubleClickRule_ = rule; }
  void setCssPixelsPerPixel(double css) { cssPixelsPerPixel_ = css; }  // as a page enlarges it
  bool touchScreen() const override { return touchScreen_; }
  void setTouchScreen(bool there) { touchScreen_ = there; }  // none unless a test gives one

  // Time that passes without the loop running (a stalled process).
  void stall(std::int64_t ms) { now_ += ms; }
  static constexpr std::uint64_t kDefaultSeed = 12345;
  void setSeed(std::uint64_t seed) { seed_ = seed; }

  // Input, queued for the loop; coordinates in screen pixels.
  void keyDown(int key, bool repeat = false);
  void keyUp(int key);
  void typeText(const std::string& utf8);
  void mouseMove(int x, int y);
  // clicks: the press's count in a quick succession, as a window system gives it (2: the second
  // press of a double-click).
  void mouseDown(int x, int y, int button = 1, int clicks = 1);
  void mouseUp(int x, int y, int button = 1);
  void click(int x, int y, int button = 1);  // down and up
  // Touch: each finger by its own id, in screen pixels.
  // timeMs: when the finger came, where that is earlier than the loop handles it (-1: then).
  void fingerDown(std::int64_t finger, int x, int y, std::int64_t timeMs = -1);
  void fingerMove(std::int64_t finger, int x, int y);
  void fingerUp(std::int64_t finger, int x, int y);
  void padStart();  // a gamepad's Start pressed and released: Enter, marked as Start
  void focusLost();
  void expose();  // the window was uncovered: everything must be painted again
  void quit();

  // The run time's prompt: as it opens, the next queued answer is typed and confirmed with Enter,
  // ahead of any other queued input, as a player answers; with no answer and no input queued it
  // is cancelled with Escape.
  void queueAnswer(std::string answer) { answers_.push_back(std::move(answer)); }
  // Every prompt opened: what it asked, and its title.
  const std::vector<std::pair<std::string, std::string>>& prompts() const { return prompts_; }
  void promptOpened(const PromptShown& prompt) override;
  void promptClosed() override { promptOpen_ = false; }
  // The text field of the prompt as it last opened, and whether it is open.
  std::optional<Rect> promptField() const { return promptField_; }
  bool promptOpen() const { return promptOpen_; }

  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  Rect lastDirty() const { return lastDirty_; }  // the box around every block of the last present
  // The screen as last presented.
  const Canvas& screen() const { return screen_; }

 private:
  void push(Event e);
  void pushMouse(Event::Type type, int x, int y, int button);
  void pushFinger(Event::Type type, std::int64_t finger, int x, int y);

  int width_, height_;
  std::int64_t now_ = 0;
  std::uint64_t seed_ = kDefaultSeed;
  double cssPixelsPerPixel_ = 1.0;
  std::optional<DoubleClickRule> doubleClickRule_ = DoubleClickRule{};
  double pixelScale_ = 1.0;
  bool touchScreen_ = false;
  std::deque<Event> queue_;
  std::deque<std::string> answers_;
  std::vector<std::pair<std::string, std::string>> prompts_;
  std::optional<Rect> promptField_;
  bool promptOpen_ = false;
  int beeps_ = 0;
  int presents_ = 0;
  Rect lastDirty_;
  Canvas screen_;
};

}  // namespace platform
