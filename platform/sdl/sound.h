// @file The beep on the desktop: the alert tone played through SDL audio by a thread of its own.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::sdl {

// Opening a device can take a desktop sound server tens of milliseconds, which must not fall on
// the tick that collects a battery: the game's thread only asks for a tone; this thread opens
// the device when needed, queues the tone, pauses the device once it has played and closes it
// after a quiet spell.
class Sound {
 public:
  Sound() = default;
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;
  ~Sound();

  // Opens the device once to learn whether there is one; false leaves the game silent.
  bool start();
  // Asks for one tone and returns at once: every tone asked for plays, in order, apart.
  void beep();
  // Sound still waiting to play, once every beep asked for has been queued.
  std::size_t queuedBytes();
  // Closes the device at once, as a quiet spell does.
  void closeNow();

 private:
  std::unique_lock<std::mutex> idleLock();
  void work();
  bool openDevice();
  void queueTone();
  std::int64_t settle();

  std::mutex mutex_;
  std::condition_variable wake_;  // a beep asked for, or the end
  std::condition_variable idle_;  // the worker has done what it was asked
  int beeps_ = 0;
  bool busy_ = false;
  bool stop_ = false;
  // Used by the worker only, or under an idle lock.
  SDL_AudioDeviceID device_ = 0;  // open only around beeps
  std::vector<std::int16_t> tone_;
  std::vector<std::int16_t> gap_;  // silence, a gap long
  bool playing_ = false;
  std::int64_t toneEndMs_ = 0;  // when the last tone queued leaves the queue
  std::int64_t endMs_ = 0;      // when it has been heard out
  std::int64_t closeMs_ = 0;
  std::thread worker_;
};

}  // namespace platform::sdl
