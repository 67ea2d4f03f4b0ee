// @file The pause, the one rule of play the design does not have: P, Pause or a pad's Start stop
// the game and go on with it, and a game whose window loses the keyboard stops by itself.
#pragma once

#include <functional>
#include <set>

#include "platform/controls.h"

namespace game {

// Stands in front of the field's key handlers. While paused the game's timer is off, so no tick
// and no beep; Escape still leaves the game, every other key waits. Going on, the next tick comes
// a full interval later, and a key held through the pause turns nothing until pressed again.
class Pause {
 public:
  // clock: the game's timer; field: the playing field, whose mouse a pause takes so that a tap
  // or click on it goes on; show: draws the pause over the field; letGo: the field's own key
  // release, for the keys held when the pause comes.
  Pause(platform::Timer& clock, platform::PictureBox& field, std::function<void()> show,
        platform::KeyHandler letGo);

  bool paused() const { return paused_; }

  // The field's key press and release: true when the pause took it (the game hears nothing).
  bool keyDown(int keyCode, bool gameOver);
  bool keyUp(int keyCode);
  // A pad's Start: the pause's key during play; after the end it stays Enter (false).
  bool padStart(bool gameOver);
  // The window lost the keyboard: a game in play stops until the player goes on.
  void lostFocus(bool gameOver);

 private:
  void stop();
  void goOn();

  platform::Timer& clock_;
  platform::PictureBox& field_;
  std::function<void()> show_;
  platform::KeyHandler letGo_;
  bool paused_ = false;
  std::set<int> held_;     // keys down that the game heard go down
  std::set<int> ignored_;  // keys down through a pause: the game hears of them again once let go
};

}  // namespace game
