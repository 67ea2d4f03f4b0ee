// @file The fingers on a touch screen, as the mouse and the keys they stand for: which finger is
// the mouse, which holds an arrow key, where a finger beside a small target lands, and taps
// counted as clicks are.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"

namespace platform {

class FormStack;

// A second tap of the finger that is the mouse is a double-click's second press within this
// time of the tap before (the desktops' usual double-click time) and this far from it, in
// logical pixels (about a fingertip on a phone showing the picture across its screen).
inline constexpr std::int64_t kDoubleTapMs = 500;
inline constexpr int kDoubleTapDistance = 40;

class Fingers {
 public:
  // Reads the stack's front form (and prompt) where a finger lands, and backend's clock and
  // pixel size.
  Fingers(Backend& backend, const FormStack& stack);

  // What a finger's event is heard as, in order: mouse moves, presses and releases (a press's
  // clicks counted by the taps), or an arrow key's press or release; nothing for the rest.
  std::vector<Event> translate(const Event& finger);
  // The window lost the keyboard: the fingers down are forgotten (their keys are let go with the
  // keyboard's).
  void lostFocus() { fingers_.clear(); }
  // Taps before a prompt opened or closed were on another window.
  void forgetTaps() { lastTap_ = {}; }

 private:
  void down(const Event& e, std::vector<Event>& out);
  void move(const Event& e, std::vector<Event>& out) const;
  void up(const Event& e, std::vector<Event>& out);
  bool listensForMouse(int x, int y) const;
  // The finger, moved onto a small target it just misses.
  Event withinReach(const Event& finger) const;
  int arrowUnder(int x, int y) const;  // 0 outside the focused picture box
  Event mouse(Event::Type type, const Event& finger, int clicks = 1) const;
  int tapClicks(const Event& finger);  // counts taps in quick succession, as clicks are counted

  Backend& backend_;
  const FormStack& stack_;
  // Fingers down, each with the arrow key it holds, or 0 for the one finger that is the mouse.
  std::map<std::int64_t, int> fingers_;
  // How far the mouse finger's events are moved: onto the small target it landed beside.
  struct {
    int x = 0, y = 0;
  } shift_;
  // The last tap of a finger that was the mouse, and the count of taps it ended.
  struct Tap {
    std::int64_t at = 0;
    int x = 0, y = 0;
    int clicks = 0;
  } lastTap_;
};

}  // namespace platform
