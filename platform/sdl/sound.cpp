// @file The beep's sound device and the thread that works it (see sound.h).
#include "platform/sdl/sound.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/sdl_shared/clock.h"
#include "platform/sdl_shared/tone.h"

namespace platform::sdl {

namespace {

constexpr int kAudioBufferFrames = 1024;
// After the queue drains the device still holds up to one buffer; leave it this long to play
// out before pausing.
constexpr std::int64_t kAudioTailMs = 1000 * kAudioBufferFrames / kToneRate + 30;
// An open device keeps a thread and the sound server busy even while paused, so it is closed
// once no beep has come for this long; reopening (off the game's thread) delays the next beep
// by a few ms.
constexpr std::int64_t kAudioLingerMs = 5000;
// How often to look again at a device whose queue is late in draining.
constexpr std::int64_t kAudioRecheckMs = 20;

constexpr std::size_t bytesOf(std::size_t samples) { return samples * sizeof(std::int16_t); }

constexpr std::int64_t msOf(std::size_t bytes) {
  return static_cast<std::int64_t>(bytes / sizeof(std::int16_t) * 1000 / kToneRate);
}

}  // namespace

Sound::~Sound() {
  if (worker_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }
  if (device_) SDL_CloseAudioDevice(device_);
}

// Sound is a nicety: no failure here stops the game.
bool Sound::start() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !openDevice()) return false;
  tone_ = alertTone(kToneRate);
  gap_.assign(static_cast<std::size_t>(kToneRate) * kToneGapMs / 1000, 0);
  worker_ = std::thread([this] { work(); });
  return true;
}

void Sound::beep() {
  {
    std::lock_guard lock(mutex_);
    ++beeps_;
  }
  wake_.notify_one();
}

std::size_t Sound::queuedBytes() {
  std::unique_lock lock = idleLock();
  return device_ ? SDL_GetQueuedAudioSize(device_) : 0;
}

void Sound::closeNow() {
  std::unique_lock lock = idleLock();
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  playing_ = false;
}

// The lock, taken once the worker has nothing in hand: it then waits and leaves the device
// alone until the lock is let go.
std::unique_lock<std::mutex> Sound::idleLock() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return beeps_ == 0 && !busy_; });
  return lock;
}

void Sound::work() {
  std::unique_lock lock(mutex_);
  std::int64_t wait = kAudioLingerMs;  // the device opened at start closes if no beep comes
  for (;;) {
    const auto asked = [this] { return stop_ || beeps_ > 0; };
    if (wait < 0) {
      wake_.wait(lock, asked);
    } else {
      wake_.wait_for(lock, std::chrono::milliseconds(wait), asked);
    }
    if (stop_) return;
    const int beeps = std::exchange(beeps_, 0);
    busy_ = true;
    lock.unlock();
    for (int i = 0; i < beeps; ++i) queueTone();
    wait = settle();
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

bool Sound::openDevice() {
  SDL_AudioSpec want{};
  want.freq = kToneRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioBufferFrames;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts to the device
  closeMs_ = nowMs() + kAudioLingerMs;
  return device_ != 0;
}

void Sound::queueTone() {
  if (!device_ && !openDevice()) return;
  // Full once it holds the most tones allowed: each with the gap before it, save the first.
  const std::size_t queued = SDL_GetQueuedAudioSize(device_);
  if (queued > (kMostTonesWaiting - 1) * bytesOf(tone_.size() + gap_.size())) return;
  // Behind a tone still queued comes a whole gap; a tone that has left the queue counts the
  // quiet since towards it.
  const std::int64_t t = nowMs();
  const std::int64_t quietMs =
      queued > 0 ? kToneGapMs
                 : std::clamp<std::int64_t>(toneEndMs_ + kToneGapMs - t, 0, kToneGapMs);
  const std::size_t silence = std::min(gap_.size(), std::size_t(quietMs) * kToneRate / 1000);
  if (silence > 0 && SDL_QueueAudio(device_, gap_.data(), Uint32(bytesOf(silence))) != 0) return;
  if (SDL_QueueAudio(device_, tone_.data(), Uint32(bytesOf(tone_.size()))) != 0) return;
  toneEndMs_ = t + msOf(queued + bytesOf(silence + tone_.size()));
  endMs_ = toneEndMs_ + kAudioTailMs;
  if (!playing_) {
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
  }
}

// Pauses the device once the last tone has played and closes it after a quiet spell. Returns
// how long to wait before looking again (-1: until the next beep).
std::int64_t Sound::settle() {
  if (!device_) return -1;
  const std::int64_t t = nowMs();
  if (playing_) {
    if (SDL_GetQueuedAudioSize(device_) > 0) return std::max(endMs_ - t, kAudioRecheckMs);
    if (t < endMs_) return endMs_ - t;
    SDL_PauseAudioDevice(device_, 1);
    playing_ = false;
    closeMs_ = t + kAudioLingerMs;
  }
  if (t < closeMs_) return closeMs_ - t;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  return -1;
}

}  // namespace platform::sdl
