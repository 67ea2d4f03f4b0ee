// @file The compositor: what changed on the screen, the scale it is composed at, the front form's
// picture boxes settled before composing, composing (into the window's own pixels where the
// backend has them, else into a frame of its own) and presenting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/canvas.h"
#include "platform/form_host.h"
#include "platform/pixel_scale.h"

namespace platform {

class FormStack;

class Compositor final : public Composing {
 public:
  // Composes the stack's front form and its prompt for backend.
  Compositor(Backend& backend, const FormStack& stack);
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Composing.
  void invalidate(Rect screenPixels) override;  // logical, as forms and the prompt say
  void invalidateAll() override;
  std::uint64_t composeGeneration() const override { return composeGeneration_; }
  // Its own count, and each change of the front form (another form or the prompt in front).
  std::uint64_t screenGeneration() const override;
  // What was composed may be gone: the prompt closed over it.
  void screenLost() { ++screenGeneration_; }
  PixelScale pixelScale() const override { return scale_; }

  // The window was shown or uncovered: where the window system has painted the front form's
  // background colour itself, only the form's controls (and an open prompt) need composing.
  void invalidateUncovered();
  // Composes what changed and hands it to the backend; nothing when nothing changed.
  void presentIfDirty();
  // Composes the screen into a frame of its own (front form on top), at the backend's scale.
  const Canvas& frame();
  // Composes only one form over its background, at screen size and the backend's scale (tests,
  // screenshots), its picture boxes settled first.
  Canvas render(const Form& form);

 private:
  // The backend's scale changed: everything is drawn again at the new one.
  void followScale();
  // The front form (nullptr: none), its picture boxes' drawing finished (PictureBox::settle).
  const Form* settleFront();
  Rect deviceScreen() const;
  // Paints dirty_ of the front form into target and moves it to presentDirty_; into the window,
  // only where overWindowBackground says.
  void compose(Canvas& target, const Form* front, bool intoWindow = false);
  std::vector<Rect> overWindowBackground(const Form* front);
  // Composes front (settled, at the scale followed) into the window's own pixels and returns
  // them; nullptr where the backend has none of the screen's size.
  Canvas* composeIntoWindow(const Form* front);
  // The same into a frame of its own.
  const Canvas& composeIntoFrame(const Form* front);
  // Whether the window system fills the window with front's background colour itself.
  bool showsWindowBackground(const Form* front) const;

  Backend& backend_;
  const FormStack& stack_;
  PixelScale scale_;  // the backend's, as last composed at
  Canvas frame_;      // the screen, where the backend has no canvas of its own (tests)
  const Pixel* windowPixels_ = nullptr;  // the backend's screen canvas last composed into
  // Where anything but the window's own background colour may have been composed into it since
  // it was made (never less than that); outside it the window still holds that colour.
  std::vector<Rect> paintedOverBackground_;
  static constexpr std::size_t kMostOverBackground = 64;
  std::vector<Rect> dirty_;  // not yet composed
  // Counts the compositions of the screen: what was invalidated since stays dirty until the next.
  std::uint64_t composeGeneration_ = 0;
  std::uint64_t screenGeneration_ = 0;  // see Composing::screenGeneration
  std::vector<Rect> presentDirty_;  // composed but not yet presented
};

}  // namespace platform
