// @file The pause: its keys, the lost focus, the timer stopped and started afresh (see pause.h).
#include "game/pause.h"

#include <utility>

#include "platform/keys.h"

namespace game {

namespace key = platform::key;

namespace {

constexpr int kKeyP = 'P';

bool isPauseKey(int keyCode) { return keyCode == kKeyP || keyCode == key::Pause; }

}  // namespace

Pause::Pause(platform::Timer& clock, platform::PictureBox& field, std::function<void()> show,
             platform::KeyHandler letGo)
    : clock_(clock), field_(field), show_(std::move(show)), letGo_(std::move(letGo)) {}

bool Pause::keyDown(int keyCode, bool gameOver) {
  if (ignored_.contains(keyCode)) return true;  // held through a pause, or repeating into one
  if (paused_ && keyCode != key::Escape) {
    if (isPauseKey(keyCode)) goOn();
    ignored_.insert(keyCode);
    return true;
  }
  held_.insert(keyCode);
  if (!isPauseKey(keyCode) || gameOver) return false;
  stop();  // P itself is held now, so its repeats are ignored until it is let go
  return true;
}

bool Pause::keyUp(int keyCode) {
  held_.erase(keyCode);
  return ignored_.erase(keyCode) > 0;
}

bool Pause::padStart(bool gameOver) {
  if (gameOver) return false;
  if (paused_) {
    goOn();
  } else {
    stop();
  }
  return true;
}

void Pause::lostFocus(bool gameOver) {
  if (!gameOver && !paused_) stop();
}

void Pause::stop() {
  paused_ = true;
  clock_.setEnabled(false);
  // The keys held now steer no more: released as far as the game knows, and not heard of again
  // until pressed afresh.
  for (const int held : std::exchange(held_, {})) {
    letGo_(held, 0);
    ignored_.insert(held);
  }
  field_.onMouseDown = [this](const platform::MouseArgs&) { goOn(); };
  show_();
}

void Pause::goOn() {
  paused_ = false;
  field_.onMouseDown = nullptr;  // fingers on the field are its arrow keys again
  clock_.setEnabled(true);       // a full interval to the next tick
}

}  // namespace game
