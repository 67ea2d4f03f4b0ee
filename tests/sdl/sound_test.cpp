// @file The beep on the real audio path: SDL's disk driver writes what the device would play
// to a file, and the tones in it are counted as the ear counts them.
#include "platform/sdl/sound.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "game/game_screen.h"
#include "game/module1.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/sdl_shared/tone.h"
#include "screens/texts.h"
#include "sdl/support.h"

namespace platform::sdl {
namespace {

constexpr int kSamplesPerMs = kToneRate / 1000;
// Louder than this is sound; the tone peaks near 10 000 and fades to silence at both ends.
constexpr int kAudible = 200;
// Two sounds with this much quiet between them are heard as two.
constexpr int kApartMs = 50;

// What the ear makes of a recording: the tones, and the quiet between each two.
struct Heard {
  int tones = 0;
  std::vector<int> quietMs;
};

// Tones are runs of sound, in 1 ms steps, with at least kApartMs of quiet between them.
Heard listen(const std::vector<std::int16_t>& samples) {
  Heard heard;
  int quiet = -1;  // ms since the last sound (-1: none yet)
  for (std::size_t at = 0; at + kSamplesPerMs <= samples.size(); at += kSamplesPerMs) {
    bool loud = false;
    for (int i = 0; i < kSamplesPerMs; ++i) loud |= std::abs(int{samples[at + i]}) > kAudible;
    if (!loud) {
      if (quiet >= 0) ++quiet;
      continue;
    }
    if (quiet < 0 || quiet >= kApartMs) {
      if (quiet >= 0) heard.quietMs.push_back(quiet);
      ++heard.tones;
    }
    quiet = 0;
  }
  return heard;
}

// A Sound on SDL's disk driver, recording to a file of its own.
class DiskRecording {
 public:
  DiskRecording()
      : path_(::testing::TempDir() + "voltaris-beeps-" + std::to_string(getpid()) + ".raw"),
        driver_("SDL_AUDIODRIVER", "disk"),
        file_("SDL_DISKAUDIOFILE", path_.c_str()) {
    started_ = sound_.start();  // the device opens, and the file with it
  }
  ~DiskRecording() {
    sound_.closeNow();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::remove(path_.c_str());
  }

  bool started() const { return started_; }
  Sound& sound() { return sound_; }

  // Waits until everything asked for has played out, closes the device and reads the file.
  std::vector<std::int16_t> played() {
    while (sound_.queuedBytes() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the device's last buffer
    sound_.closeNow();
    std::ifstream in(path_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
  }

 private:
  std::string path_;
  ScopedEnv driver_, file_;
  Sound sound_;
  bool started_ = false;
};

void expectTonesApart(const std::vector<std::int16_t>& played, int tones) {
  const Heard heard = listen(played);
  EXPECT_EQ(heard.tones, tones);
  for (int quiet : heard.quietMs) EXPECT_GE(quiet, kToneGapMs);
}

TEST(DiskSound, EveryBeepIsAToneOfItsOwnInOrder) {
  struct Case {
    const char* what;
    std::vector<int> beepsPerTick;  // ticks 70 ms apart, the fastest beat
  };
  const Case cases[] = {
      {"one beep", {1}},
      {"two in one tick", {2}},
      {"a battery and two end calls in one tick", {3}},
      {"one in each of two ticks", {1, 1}},
      {"one, then two on the next tick", {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiskRecording disk;
    ASSERT_TRUE(disk.started()) << SDL_GetError();
    int asked = 0;
    for (int beeps : c.beepsPerTick) {
      for (int i = 0; i < beeps; ++i) disk.sound().beep();
      asked += beeps;
      std::this_thread::sleep_for(std::chrono::milliseconds(70));
    }
    expectTonesApart(disk.played(), asked);
  }
}

TEST(DiskSound, BeepsPastTheBoundAreDropped) {
  DiskRecording disk;
  ASSERT_TRUE(disk.started()) << SDL_GetError();
  for (int i = 0; i < kMostTonesWaiting + 5; ++i) disk.sound().beep();
  expectTonesApart(disk.played(), kMostTonesWaiting);
}

// The game's own calls on the crashing tick, its beeps played through the disk driver.
class GameOnDisk : public HeadlessBackend {
 public:
  explicit GameOnDisk(Sound& sound)
      : HeadlessBackend(kPictureWidth, kPictureHeight), sound_(sound) {}
  void beep() override { sound_.beep(); }

 private:
  Sound& sound_;
};

TEST(DiskSound, ABatteryOnTheCrashingTickIsHeardWithEveryEnd) {
  struct Case {
    const char* what;
    int headX;         // heading right, one step left of the battery
    bool twoSegments;  // two body segments come to lie in the head's square
    int tones;
  };
  const Case cases[] = {
      {"into the right edge", 11100, false, 2},
      {"onto two segments of its body", 4700, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiskRecording disk;
    ASSERT_TRUE(disk.started()) << SDL_GetError();
    GameOnDisk backend(disk.sound());
    Runtime rt(backend);
    game::Module1 m;
    m.difficulty = std::string(texts::settings::kHard);
    m.soundMode = std::string(texts::settings::kBeeping);
    game::GameScreen game(rt, m);
    game.form().Show();
    m.headX = c.headX, m.headY = 5000, m.heading = 0;
    m.batteryX = c.headX + 300, m.batteryY = 5000;
    m.zoneX[0] = 0, m.zoneY[0] = 0;
    for (int k = 1; k <= m.snakeLength; ++k) m.segX[k] = c.headX - 300 * k, m.segY[k] = 5158;
    if (c.twoSegments) {
      m.segX[1] = 4900, m.segY[1] = 4900;  // become segments 2 and 3, centres in the head
      m.segX[2] = 5000, m.segY[2] = 5000;
    }
    game.Timer1_Timer();
    ASSERT_TRUE(m.gameOver);
    expectTonesApart(disk.played(), c.tones);
  }
}

}  // namespace
}  // namespace platform::sdl
