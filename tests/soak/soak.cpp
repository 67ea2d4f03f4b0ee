// @file Soak: the whole program played headless for a given number of game ticks with random
// input, an autopilot, fed and near-full games, while memory is sampled for steady growth.
//   voltaris_soak [ticks] [seed]       (defaults: 50000 ticks, seed 1)
// Exit status 0 when the run ends with no steady growth and the tables' limits were reached;
// sanitizer findings and a stalled loop abort the run on their own.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/convert.h"
#include "program.h"

#if defined(__SANITIZE_ADDRESS__)
#define VOLTARIS_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOLTARIS_SOAK_ASAN 1
#endif
#endif
#ifdef VOLTARIS_SOAK_ASAN
// The sanitizer's allocator statistics (its interface header ships with clang only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
// Freed blocks wait in a quarantine to catch late uses; the default 256 MB of it would read as
// growth of the resident size over a whole short run. Forms give their decoded pictures back
// whenever they hide, so even 32 MB of 2 MB pictures keeps filling for the whole run.
// ASAN_OPTIONS still overrides this.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }
#else
#include <malloc.h>
#endif

namespace soak {
namespace {

namespace key = platform::key;

constexpr long kDefaultTicks = 50000;
constexpr int kSamples = 200;          // memory samples over the run
constexpr int kHangSeconds = 120;      // no tick, key or menu step for this long is a hang
constexpr double kHeapSlackMb = 0.25;  // growth within a window that still counts as flat
constexpr double kRssSlackMb = 4.0;
constexpr long kLimitCheckTicks = 5000;  // shorter runs need not reach the tables' limits

// Field geometry the autopilot steers by, twips.
constexpr int kFieldW = 12000;
constexpr int kFieldH = 9000;
constexpr int kHead = 615;
constexpr int kSegment = 300;
constexpr int kBattery = 750;
constexpr int kLookAhead = 5;      // steps a steering choice must stay clear for
constexpr double kClearance = 60;  // extra room kept from zones and the tail

// The near-full layout: the head on a free lane at the top, the body folded back and forth over
// five rows at the bottom, the zones on a grid between them.
constexpr int kLaneX = 600;
constexpr int kLaneY = 1800;
constexpr int kFoldTop = 5700;
constexpr int kFoldColumns = 40;
constexpr int kFoldRows = 5;
constexpr int kZoneGridTop = 3200;
constexpr int kZoneGridColumns = 11;
constexpr int kZoneGridDx = 1100;
constexpr int kZoneGridDy = 200;

enum class Style { Random, Pilot, Fed, NearFull };

long readRssBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

long liveHeapBytes() {
#ifdef VOLTARIS_SOAK_ASAN
  // What the program holds, without the sanitizer's quarantine of freed blocks.
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<long>(mallinfo2().uordblks);
#endif
}

double mb(long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// A watchdog: the main loop bumps progress; a stalled loop is reported and the run aborted.
std::atomic<long> progress{0};
std::atomic<bool> finished{false};

void watch() {
  long seen = -1;
  int still = 0;
  while (!finished.load()) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long now = progress.load();
    still = now == seen ? still + 1 : 0;
    seen = now;
    if (still >= kHangSeconds) {
      std::fprintf(stderr, "soak: no progress for %d s: the loop hangs\n", kHangSeconds);
      std::abort();
    }
  }
}

class Soak {
 public:
  Soak(long targetTicks, std::uint64_t seed) : target_(targetTicks), rng_(seed) {
    sampleEvery_ = std::max<long>(1, target_ / kSamples);
  }

  int run() {
    const auto start = std::chrono::steady_clock::now();
    while (ticks_ < target_) {
      platform::setDecimalSeparator(chance(0.5) ? ',' : '.');
      auto program = std::make_unique<Program>(rng_());
      ++programs_;
      while (!program->rt.ended() && ticks_ < target_) step(*program);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    platform::setDecimalSeparator('\0');
    return report(seconds);
  }

  // Counts the game's ticks: wraps the handler of every freshly loaded game timer.
  struct CountingTick {
    std::function<void()> inner;
    Soak* soak;
    void operator()() const {
      soak->ticked();
      inner();
    }
  };

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void ticked() {
    ++ticks_;
    ++progress;
    if (ticks_ % sampleEvery_ == 0) sample();
  }

  void sample() {
    rss_.push_back(readRssBytes());
    heap_.push_back(liveHeapBytes());
    if (rss_.size() % (kSamples / 10) == 0) {
      std::printf(
          "%9ld ticks  %6ld games  %4ld programs  longest %3d  zones %3d  rss %6.1f MB  "
          "heap %6.1f MB\n",
          ticks_, games_, programs_, maxLength_, maxZones_, mb(rss_.back()), mb(heap_.back()));
      std::fflush(stdout);
    }
  }

  // One slice: some input, the events handled, then the loop run until the next tick is due
  // (or a little while on the menu).
  void step(Program& p) {
    ++progress;
    if (p.playing()) {
      playInput(p);
    } else if (p.inGame()) {
      gameOverInput(p);
    } else {
      menuInput(p);
    }
    if (chance(0.002)) p.backend.focusLost();
    if (chance(0.002)) p.backend.expose();
    p.rt.pump();
    if (p.rt.ended()) return;
    watchTimer(p);
    if (p.playing()) {
      beforeTick(p);
      p.rt.runFor(p.game.form().timer("Timer1").interval());
      maxLength_ = std::max(maxLength_, p.m.snakeLength);
      maxZones_ = std::max<int>(maxZones_, p.m.zoneCount);
      if (style_ == Style::Pilot) maxPilotLength_ = std::max(maxPilotLength_, p.m.snakeLength);
      if (p.m.snakeLength == game::kMaxSegments) ++ticksAtFullLength_;
    } else {
      p.rt.runFor(10 + pick(200));
    }
  }

  void watchTimer(Program& p) {
    if (!p.game.form().loaded()) return;
    platform::Timer& timer = p.game.form().timer("Timer1");
    if (timer.onTimer.target<CountingTick>()) return;
    timer.onTimer = CountingTick{std::move(timer.onTimer), this};
    // A new game: choose how it is played.
    ++games_;
    held_ = 0;
    ticksThisGame_ = 0;
    const bool firstNearFull = games_ == 2;
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    style_ = firstNearFull || r < 0.1 ? Style::NearFull
             : r < 0.25               ? Style::Fed
             : r < 0.75               ? Style::Pilot
                                      : Style::Random;
  }

  // --- Menu --------------------------------------------------------------------------------

  void menuInput(Program& p) {
    platform::HeadlessBackend& b = p.backend;
    if (p.menu.state().menuMode == menu::kPageShown) {
      if (p.menu.state().menuPage == menu::kPageSettings && chance(0.3)) {
        askSetting(p);
      } else if (chance(0.7)) {
        p.press(key::Enter);
      } else if (chance(0.5)) {
        b.click(kAreaX + pick(kAreaW), kAreaY + pick(kAreaH));
      } else {
        b.mouseMove(pick(kScreenW), pick(kScreenH));
      }
      return;
    }
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (r < 0.01) {
      p.press(key::Escape);  // ends the program: a fresh one follows
    } else if (r < 0.55) {
      p.press(key::Enter);
    } else if (r < 0.8) {
      p.press(key::Left + pick(4));
    } else if (r < 0.9) {
      b.mouseMove(kAreaX + pick(kAreaW), kAreaY + pick(kAreaH));
    } else {
      b.click(kAreaX + pick(kAreaW), kAreaY + pick(kAreaH));
    }
  }

  // A press on the settings text: answered by script, or typed into the run time's own prompt.
  void askSetting(Program& p) {
    static const char* const kAnswers[] = {"1", "2", "3", "4", "0", "7", " 2 ", "2,0", "abc", ""};
    const std::string answer = kAnswers[pick(std::size(kAnswers))];
    const int y = chance(0.5) ? kDifficultyLineY : kSoundLineY;
    if (chance(0.5)) {
      p.backend.queueAnswer(answer);
      p.backend.mouseDown(kDescriptionX, y);
      p.backend.mouseUp(kDescriptionX, y);
      return;
    }
    p.backend.mouseDown(kDescriptionX, y);
    p.backend.typeText(answer);
    if (chance(0.3)) p.press(key::Backspace);
    p.press(chance(0.8) ? key::Enter : key::Escape);
    p.backend.mouseUp(kDescriptionX, y);
  }

  void gameOverInput(Program& p) {
    const double r = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (r < 0.7) {
      p.press(key::Enter);
    } else if (r < 0.8) {
      p.press(key::Escape);
    } else if (r < 0.9) {
      p.backend.click(kEndButtonX, kEndButtonY);
    } else {
      p.press(key::Left + pick(4));  // ignored once the game is over
    }
  }

  // --- Play --------------------------------------------------------------------------------

  void playInput(Program& p) {
    platform::HeadlessBackend& b = p.backend;
    if (style_ == Style::Random) {
      if (chance(0.3)) b.keyDown(key::Left + pick(4), chance(0.5));
      if (chance(0.3)) b.keyUp(key::Left + pick(4));
      if (chance(0.02)) p.press(key::Enter);
      if (chance(0.01)) p.press(key::Escape);
      if (chance(0.01)) b.click(kAreaX + pick(kAreaW), kAreaY + pick(kAreaH));
      return;
    }
    steer(p, choose(p.m));
    if (chance(0.01)) b.keyDown(key::Left + pick(4));  // a stray key now and then
    if (chance(0.001)) p.press(key::Escape);
  }

  // Holds the arrow for the chosen turn (0 straight, 1 counter-clockwise, 2 clockwise).
  void steer(Program& p, int turn) {
    static constexpr int kKeyFor[] = {0, key::Left, key::Right};
    const int want = kKeyFor[turn];
    if (want == held_) return;
    if (held_) p.backend.keyUp(held_);
    if (want) p.backend.keyDown(want);
    held_ = want;
  }

  // The turn whose path stays clear longest, and among those the one nearest the battery.
  static int choose(const game::Module1& m) {
    int best = 0;
    int bestClear = -1;
    double bestDistance = 0;
    for (int turn = 0; turn < 3; ++turn) {
      const int delta = turn == 1 ? m.turnStep : turn == 2 ? -m.turnStep : 0;
      int heading = m.heading;
      int x = m.headX, y = m.headY;
      int clear = 0;
      for (int s = 0; s < kLookAhead; ++s) {
        heading = (heading + delta + 360) % 360;
        const double a = heading * m.piValue / 180;
        x = static_cast<int>(std::nearbyint(x + std::cos(a) * m.stepLength));
        y = static_cast<int>(std::nearbyint(y - std::sin(a) * m.stepLength));
        if (!clearAt(m, x, y)) break;
        ++clear;
      }
      const double dx = x + kHead / 2.0 - (m.batteryX + kBattery / 2.0);
      const double dy = y + kHead / 2.0 - (m.batteryY + kBattery / 2.0);
      const double distance = dx * dx + dy * dy;
      if (clear > bestClear || (clear == bestClear && distance < bestDistance)) {
        best = turn;
        bestClear = clear;
        bestDistance = distance;
      }
    }
    return best;
  }

  static bool clearAt(const game::Module1& m, int x, int y) {
    if (x < 0 || y < 0 || x + kHead > kFieldW || y + kHead > kFieldH) return false;
    if (y > 7720 && (x < 3000 || x > 9000)) return false;
    if (y > 8320 && (x < 3340 || x > 8540)) return false;
    const double cx = x + kHead / 2.0, cy = y + kHead / 2.0;
    for (int i = 0; i < std::min<int>(m.zoneCount, game::kZoneEntries); ++i) {
      if (m.zoneX[i] - kClearance < cx && cx < m.zoneX[i] + kHead + kClearance &&
          m.zoneY[i] - kClearance < cy && cy < m.zoneY[i] + kHead + kClearance) {
        return false;
      }
    }
    // After the step, segments 2.. stand where 1.. stand now.
    for (int k = 1; k < std::min(m.snakeLength, game::kMaxSegments); ++k) {
      const double sx = m.segX[k] + kSegment / 2.0, sy = m.segY[k] + kSegment / 2.0;
      if (x - kClearance <= sx && sx <= x + kHead + kClearance && y - kClearance <= sy &&
          sy <= y + kHead + kClearance) {
        return false;
      }
    }
    return true;
  }

  // State changes a player cannot make: the near-full layout, and the battery under the head.
  void beforeTick(Program& p) {
    game::Module1& m = p.m;
    if (style_ == Style::NearFull && ticksThisGame_ == 1) layOutNearFull(m);
    if (style_ == Style::Fed || style_ == Style::NearFull) {
      // Wherever the head turns, its next centre lies within one step of this one.
      m.batteryX = m.headX + kHead / 2 - kBattery / 2;
      m.batteryY = m.headY + kHead / 2 - kBattery / 2;
    }
    ++ticksThisGame_;
  }

  void layOutNearFull(game::Module1& m) {
    m.headX = kLaneX;
    m.headY = kLaneY;
    m.heading = 0;
    // Fed from here, the body fills up within 15 ticks, and the zone table too: the length
    // passes 990 or 995 on the way (a zone each), and from 985 to 990 asks for a 102nd.
    m.snakeLength = game::kMaxSegments - 14 + pick(10);
    m.zoneCount = static_cast<std::int16_t>(game::kZoneEntries - 1);
    constexpr int cells = kFoldColumns * kFoldRows;
    for (int k = 1; k <= m.snakeLength; ++k) {
      // Back and forth through the fold, so each segment stays one step from the next.
      const int along = (k - 1) % (2 * cells);
      const int cell = along < cells ? along : 2 * cells - 1 - along;
      const int row = cell / kFoldColumns;
      const int column = row % 2 ? kFoldColumns - 1 - cell % kFoldColumns : cell % kFoldColumns;
      m.segX[k] = column * kSegment;
      m.segY[k] = kFoldTop + row * kSegment;
    }
    for (int i = 0; i < m.zoneCount; ++i) {
      m.zoneX[i] = static_cast<std::int16_t>((i % kZoneGridColumns) * kZoneGridDx);
      m.zoneY[i] = static_cast<std::int16_t>(kZoneGridTop + (i / kZoneGridColumns) * kZoneGridDy);
    }
  }

  // --- Verdict -----------------------------------------------------------------------------

  // Steady growth: both later quarters of the run peak higher than the quarter before them.
  static bool keepsGrowing(const std::vector<long>& samples, double slackMb) {
    const std::size_t n = samples.size();
    if (n < 8) return false;
    auto peak = [&](std::size_t from, std::size_t to) {
      return *std::max_element(samples.begin() + from, samples.begin() + to);
    };
    const long q2 = peak(n / 4, n / 2), q3 = peak(n / 2, 3 * n / 4), q4 = peak(3 * n / 4, n);
    const double slack = slackMb * 1024 * 1024;
    return q3 > q2 + slack && q4 > q3 + slack;
  }

  int report(double seconds) {
    int status = 0;
    std::printf("\nsoak: %ld ticks in %ld games over %ld program runs, %.0f s (%.0f ticks/s)\n",
                ticks_, games_, programs_, seconds, ticks_ / std::max(seconds, 1e-9));
    std::printf(
        "soak: longest body %d (%ld ticks at full length), most zones %d; the autopilot "
        "alone grew to %d\n",
        maxLength_, ticksAtFullLength_, maxZones_, maxPilotLength_);
    if (!rss_.empty()) {
      std::printf(
          "soak: rss first %.1f MB, peak %.1f MB, last %.1f MB; live heap first %.1f MB, "
          "peak %.1f MB, last %.1f MB\n",
          mb(rss_.front()), mb(*std::max_element(rss_.begin(), rss_.end())), mb(rss_.back()),
          mb(heap_.front()), mb(*std::max_element(heap_.begin(), heap_.end())), mb(heap_.back()));
    }
    if (keepsGrowing(heap_, kHeapSlackMb)) {
      std::printf("soak: FAIL the live heap keeps growing after warm-up\n");
      status = 1;
    }
    if (keepsGrowing(rss_, kRssSlackMb)) {
      std::printf("soak: FAIL the resident size keeps growing after warm-up\n");
      status = 1;
    }
    if (target_ >= kLimitCheckTicks &&
        (maxLength_ < game::kMaxSegments || maxZones_ < game::kZoneEntries)) {
      std::printf("soak: FAIL the run never reached %d segments and %d zones\n", game::kMaxSegments,
                  game::kZoneEntries);
      status = 1;
    }
    std::printf("soak: %s\n", status == 0 ? "ok" : "FAILED");
    return status;
  }

  long target_;
  std::mt19937_64 rng_;
  long sampleEvery_;
  long ticks_ = 0;
  long games_ = 0;
  long programs_ = 0;
  int maxLength_ = 0;
  int maxZones_ = 0;
  int maxPilotLength_ = 0;  // grown by play alone
  long ticksAtFullLength_ = 0;
  std::vector<long> rss_, heap_;

  Style style_ = Style::Pilot;
  int held_ = 0;  // arrow key the autopilot holds, 0 for none
  long ticksThisGame_ = 0;
};

}  // namespace
}  // namespace soak

int main(int argc, char** argv) {
  const long ticks = argc > 1 ? std::atol(argv[1]) : soak::kDefaultTicks;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  if (ticks <= 0) {
    std::fprintf(stderr, "usage: %s [ticks] [seed]\n", argv[0]);
    return 2;
  }
  std::thread watchdog(soak::watch);
  const int status = soak::Soak(ticks, seed).run();
  soak::finished = true;
  watchdog.join();
  return status;
}
