// @file Gamepads through SDL's game-controller layer, as the run time's arrow keys, Enter, Escape
// and a mouse pointer: directions repeat when held, a removed pad lets go of what it held.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "platform/keys.h"
#include "platform/units.h"

namespace platform::sdl {

// Left stick: a direction is taken past kStickPress and let go below kStickRelease (so a stick
// resting near the edge does not flutter); another axis takes over only when it is clearly the
// stronger one, so a diagonal does not flip between two keys.
inline constexpr int kStickPress = 16000;
inline constexpr int kStickRelease = 10000;
inline constexpr int kStickSwitchMargin = 4000;
// A held direction repeats like a held key: after a delay, then at a steady rate (near what
// desktops set for the keyboard).
inline constexpr std::int64_t kRepeatDelayMs = 400;
inline constexpr std::int64_t kRepeatEveryMs = 100;
// Right stick: the pointer, from a crawl just past the dead zone to 900 logical pixels a second
// pushed all the way, moved in steps of about a frame.
inline constexpr int kPointerDeadZone = 8000;
inline constexpr double kPointerSlowest = 60;   // pixels a second
inline constexpr double kPointerFastest = 900;  // pixels a second
inline constexpr std::int64_t kPointerStepMs = 16;
// SDL reads the pads only when asked (no update on every event): with none open it looks for a
// new one this often, from the waits the game makes anyway.
inline constexpr std::int64_t kLookForPadsMs = 1000;

class Pads {
 public:
  // Shows the pointer at x, y (logical pixels); true when that move comes back as an ordinary
  // mouse motion by itself (the desktop warps the real cursor), false when the pads must send it.
  using MovePointer = std::function<bool(int x, int y)>;

  // Starts SDL's game-controller layer and opens the pads already plugged in, unless startNow is
  // false (then start does). The pointer stays within a screen of the given size in logical
  // pixels. Without the layer no pad works.
  Pads(int screenWidth, int screenHeight, MovePointer movePointer, bool startNow = true);
  Pads(const Pads&) = delete;
  Pads& operator=(const Pads&) = delete;
  ~Pads();

  // Starts SDL's game-controller layer, if not yet started, and opens the pads plugged in.
  void start();
  // Lets go of what the open pads hold, closes them and ends the layer (start may follow).
  void stop();
  bool started() const { return started_; }
  // Whether a pad is open.
  bool anyOpen() const { return !pads_.empty(); }
  // Keeps the pointer within area of the screen (the part the window shows), moving it there.
  void keepPointerWithin(Rect area);
  // Takes an SDL event meant for the pads (false for any other), queuing what it means.
  bool take(const SDL_Event& e, std::int64_t now);
  // Learns from an event of the keyboard, mouse or window: the real mouse's place, focus loss.
  void observe(const Event& e);
  // Reads the sticks, and queues what they changed and the repeats and pointer steps due by now.
  void update(std::int64_t now);
  // The next queued event; false when none.
  bool next(Event& out);
  // Milliseconds from now until update has something to do; -1 when nothing waits for time.
  std::int64_t dueIn(std::int64_t now) const;

 private:
  // What a pad's control holds: a key code, the left mouse button, or Start's Enter.
  static constexpr int kClick = -1;
  static constexpr int kStart = -2;
  enum Source {
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Stick,
    ButtonA,
    ButtonStart,
    ButtonB,
    ButtonBack,
    ButtonX,
    kSources
  };
  struct Pad {
    SDL_GameController* controller = nullptr;
    int held[kSources] = {};  // what each source holds now (0: nothing)
    int leftX = 0, leftY = 0, rightX = 0, rightY = 0;
  };

  void open(int deviceIndex);
  void close(SDL_JoystickID id);
  void button(Pad& pad, std::uint8_t sdlButton, bool down, std::int64_t now);
  void readSticks(std::int64_t now);
  void hold(Pad& pad, Source source, int what, std::int64_t now);
  Event heldEvent(int what, bool down) const;
  void press(int what, std::int64_t now);
  void release(int what);
  void stepPointer(std::int64_t now);
  bool pointerMoving() const;
  void forgetHeld();

  Rect area_;  // where the pointer may go, in logical pixels
  MovePointer movePointer_;
  bool started_ = false;
  std::map<SDL_JoystickID, Pad> pads_;
  std::map<int, int> holders_;  // key code or kClick → how many sources hold it
  std::deque<Event> queue_;
  int repeatKey_ = 0;  // the direction last pressed and still held
  std::int64_t repeatDue_ = 0;
  double pointerX_, pointerY_;     // where the pointer is, in logical pixels
  int shownX_ = -1, shownY_ = -1;  // where the pads last put it
  std::int64_t pointerDue_ = -1;   // the next step (-1: the right stick rests)
  std::int64_t pointerStepAt_ = 0;
  std::int64_t lookDue_ = 0;  // when to look for a new pad while none is open
};

}  // namespace platform::sdl
