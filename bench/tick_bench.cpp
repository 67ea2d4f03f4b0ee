// @file Benchmarks of one game tick, of presenting a frame, and of the frame copy they are
// measured against; the run ends with every figure as a multiple of that copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/game_screen.h"
#include "game/module1.h"
#include "platform/convert.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "screens/catalogue.h"
#include "screens/designs.h"
#include "screens/texts.h"

namespace {

// The field and the screen the game is laid out for, pixels.
constexpr int kFieldW = static_cast<int>(screens::kAreaWidth / platform::kTwipsPerPixel);
constexpr int kFieldH = static_cast<int>(screens::kAreaHeight / platform::kTwipsPerPixel);
constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

// Scene geometry, twips. The head runs right along the top lane; the body fills the field below
// it row by row, and the zones sit on a grid over the body, clear of the head's lane.
constexpr int kStep = 300;
constexpr int kHeadX = 600;
constexpr int kHeadY = 300;
constexpr int kBodyTop = 1200;
constexpr int kBodyColumns = 40;  // 40 × 300 twips: the field's width
constexpr int kZoneColumns = 11;
constexpr int kZoneSpacingX = 1100;
constexpr int kZoneSpacingY = 700;
constexpr int kBatteryX = 6000;
constexpr int kBatteryY = 300;
constexpr double kVoltage = 1234.5;  // a total with a decimal part, as long games reach

const char* const kBaseline = "BM_FrameCopy";
constexpr double kTickGoal = 3.0;  // the worst tick should cost at most this many frame copies

// The headless backend, with the beep passed on when a sound backend is given.
class SceneBackend : public platform::HeadlessBackend {
 public:
  explicit SceneBackend(platform::Backend* sound)
      : HeadlessBackend(kScreenW, kScreenH), sound_(sound) {}
  void beep() override {
    HeadlessBackend::beep();
    if (sound_) sound_->beep();
  }
  // Counts the rectangles presented and their pixels (each one is an image request to a
  // window system).
  void present(const platform::Canvas& frame, std::span<const platform::Rect> dirty) override {
    HeadlessBackend::present(frame, dirty);
    rects += dirty.size();
    for (const platform::Rect& r : dirty) pixels += static_cast<std::size_t>(r.w) * r.h;
  }
  using HeadlessBackend::present;
  std::size_t rects = 0, pixels = 0;

 private:
  platform::Backend* sound_;
};

// A game screen on the headless backend with a body of `segments` and `zones` zones laid out
// so that a tick heading right draws everything and ends nothing. rewind() puts the head and
// the body back before each tick, so every tick repeats the same full redraw.
class Scene {
 public:
  // sound: a backend that plays the game's beeps (the headless one only counts them); scale:
  // device pixels per logical pixel the screen is drawn at.
  Scene(int segments, int zones, platform::Backend* sound = nullptr, double scale = 1)
      : backend_(sound) {
    platform::setDecimalSeparator(',');
    backend_.setPixelScale(scale);
    rt_.frame();  // the run time takes up the scale before the field is first drawn
    m_.difficulty = std::string(texts::settings::kNormal);
    m_.soundMode = std::string(texts::settings::kBeeping);
    game_.form().Show();

    m_.snakeLength = segments;
    m_.zoneCount = static_cast<std::int16_t>(zones);
    m_.voltage = kVoltage;
    m_.batteryX = kBatteryX;
    m_.batteryY = kBatteryY;
    m_.heading = 0;
    m_.turnKey = 0;
    m_.firstStep = false;
    // Serpentine rows, each segment one step from the one before it.
    for (int k = 1; k <= segments; ++k) {
      const int cell = k - 1;
      const int row = cell / kBodyColumns;
      const int column =
          row % 2 == 0 ? cell % kBodyColumns : kBodyColumns - 1 - cell % kBodyColumns;
      m_.segX[k] = column * kStep;
      m_.segY[k] = kBodyTop + row * kStep;
    }
    for (int i = 0; i < zones; ++i) {
      m_.zoneX[i] = static_cast<std::int16_t>((i % kZoneColumns) * kZoneSpacingX);
      m_.zoneY[i] = static_cast<std::int16_t>(kBodyTop + (i / kZoneColumns) * kZoneSpacingY);
    }
    savedX_ = m_.segX;
    savedY_ = m_.segY;
    segments_ = segments;
  }
  ~Scene() { platform::setDecimalSeparator('\0'); }

  // Puts the head and the body back, one step further on every other call: consecutive ticks
  // then differ as much as two real ones do (a little more: head and tail move two steps).
  void rewind() {
    const int ahead = (rewinds_++ % 2) * kStep;
    m_.headX = kHeadX + ahead;
    m_.headY = kHeadY;
    std::copy_n(savedX_.begin() + 1, segments_, m_.segX.begin() + 1);
    std::copy_n(savedY_.begin() + 1, segments_, m_.segY.begin() + 1);
    if (ahead == 0) return;
    // The body one step on: every segment in its predecessor's place, the first behind the head.
    std::copy_backward(m_.segX.begin() + 1, m_.segX.begin() + segments_,
                       m_.segX.begin() + segments_ + 1);
    std::copy_backward(m_.segY.begin() + 1, m_.segY.begin() + segments_,
                       m_.segY.begin() + segments_ + 1);
    m_.segX[1] = kHeadX + ahead - kStep;
    m_.segY[1] = kHeadY + 158;
  }
  // One tick and the drawing it leaves to settle before the screen is composed; false when it
  // did not draw the field (the game ended or grew).
  bool tick() {
    const std::int16_t ring = m_.zoneRadius;
    game_.Timer1_Timer();
    field().settle();
    return !m_.gameOver && m_.zoneRadius != ring && m_.snakeLength == segments_;
  }

  SceneBackend& backend() { return backend_; }
  platform::Runtime& runtime() { return rt_; }
  game::Module1& state() { return m_; }
  platform::Rect fieldOnScreen() { return game_.form().pictureBox("Picture1").formPixelRect(); }
  void stopTimer() { game_.form().timer("Timer1").setEnabled(false); }
  platform::PictureBox& field() { return game_.form().pictureBox("Picture1"); }
  const platform::Label& label(const char* name) { return game_.form().label(name); }

 private:
  SceneBackend backend_;
  platform::Runtime rt_{backend_};
  game::Module1 m_;
  game::GameScreen game_{rt_, m_};
  std::array<std::int32_t, game::kSegmentEntries> savedX_{}, savedY_{};
  int segments_ = 0;
  unsigned rewinds_ = 0;
};

// The yardstick: one field-sized frame of 32-bit pixels copied into another buffer.
void BM_FrameCopy(benchmark::State& state) {
  std::vector<std::uint32_t> from(kFieldW * kFieldH, 0x00204080u), to(kFieldW * kFieldH);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(from.size() * 4));
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

// Timer1_Timer: the move, the tests, and the field drawn with the status texts, settled (redrawn
// where it changed since the tick before).
// The scene's ticks, one an iteration, counted by its segments and zones.
void runTicks(benchmark::State& state, Scene& scene) {
  for (auto _ : state) {
    scene.rewind();
    if (!scene.tick()) {
      state.SkipWithError("the tick did not redraw the whole field");
      break;
    }
  }
  state.counters["segments"] = static_cast<double>(state.range(0));
  state.counters["zones"] = static_cast<double>(state.range(1));
}

void BM_Tick(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  runTicks(state, scene);
}
BENCHMARK(BM_Tick)
    ->ArgNames({"segments", "zones"})
    ->ArgsProduct({{3, 100, 999}, {1, 20, 101}})
    ->Unit(benchmark::kMicrosecond);

// The same ticks on a screen drawn at 1.57 device pixels per logical pixel (the game with its
// frame on a 1920 × 1080 screen): about 2.5 times the pixels.
void BM_TickAtScale(benchmark::State& state) {
  constexpr double kScale = 1.57;
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), nullptr, kScale);
  runTicks(state, scene);
}
BENCHMARK(BM_TickAtScale)
    ->ArgNames({"segments", "zones"})
    ->ArgsProduct({{3, 999}, {1, 101}})
    ->Unit(benchmark::kMicrosecond);

// The worst tick's drawing, part by part, straight on the field: where its time goes.
constexpr double kWidestRing = 907.5;  // twips: the ring's radius on the pulse's first step

void BM_DrawClear(benchmark::State& state) {
  Scene scene(game::kMaxSegments, game::kZoneEntries);
  for (auto _ : state) scene.field().Cls();
}
BENCHMARK(BM_DrawClear)->Unit(benchmark::kMicrosecond);

void BM_DrawBody(benchmark::State& state) {
  Scene scene(game::kMaxSegments, game::kZoneEntries);
  const game::Module1& m = scene.state();
  platform::PictureBox& field = scene.field();
  for (auto _ : state) {
    for (int k = 1; k <= game::kMaxSegments; ++k) {
      field.PaintPicture(screens::picSegment, m.segX[k], m.segY[k]);
    }
  }
}
BENCHMARK(BM_DrawBody)->Unit(benchmark::kMicrosecond);

void BM_DrawZones(benchmark::State& state) {
  Scene scene(game::kMaxSegments, game::kZoneEntries);
  const game::Module1& m = scene.state();
  platform::PictureBox& field = scene.field();
  for (auto _ : state) {
    for (int i = 0; i < game::kZoneEntries; ++i) {
      field.PaintPicture(screens::picZone, m.zoneX[i], m.zoneY[i]);
    }
  }
}
BENCHMARK(BM_DrawZones)->Unit(benchmark::kMicrosecond);

void BM_DrawRings(benchmark::State& state) {
  Scene scene(game::kMaxSegments, game::kZoneEntries);
  const game::Module1& m = scene.state();
  platform::PictureBox& field = scene.field();
  const double half = m.headSize / 2.0;
  for (auto _ : state) {
    for (int i = 0; i < game::kZoneEntries; ++i) {
      field.Circle(m.zoneX[i] + half, m.zoneY[i] + half, kWidestRing, 0x945743);
    }
  }
}
BENCHMARK(BM_DrawRings)->Unit(benchmark::kMicrosecond);

// The status display: the length twice, the word and the voltage, as the game prints them.
void BM_DrawStatus(benchmark::State& state) {
  Scene scene(game::kMaxSegments, game::kZoneEntries);
  platform::PictureBox& field = scene.field();
  const std::string length = game::GameScreen::lengthText(game::kMaxSegments);
  const std::string volts = game::GameScreen::voltageText(kVoltage);
  const std::pair<const char*, std::string_view> prints[] = {{"Label2", length},
                                                             {"Label1", length},
                                                             {"Label3", texts::game::kLengthWord},
                                                             {"Label4", volts}};
  for (auto _ : state) {
    for (const auto& [name, text] : prints) {
      const platform::Label& style = scene.label(name);
      field.Font.sizePoints = style.font().sizePoints;
      field.ForeColor = style.foreColor();
      field.CurrentX = style.left();
      field.CurrentY = style.top();
      field.Print(text);
    }
  }
}
BENCHMARK(BM_DrawStatus)->Unit(benchmark::kMicrosecond);

// A tick that collects the battery on the crowded field: the next battery is placed among 999
// segments and 101 zones. Not every tick, but the slowest one a long game has.
void BM_TickCollecting(benchmark::State& state) {
  Scene scene(game::kMaxSegments, game::kZoneEntries);
  game::Module1& m = scene.state();
  for (auto _ : state) {
    scene.rewind();
    // The head's centre after the step right lands on the battery.
    m.batteryX = kHeadX + kStep;
    m.batteryY = kHeadY;
    scene.tick();
    if (m.gameOver) {
      state.SkipWithError("the game ended");
      break;
    }
  }
}
BENCHMARK(BM_TickCollecting)->Unit(benchmark::kMicrosecond);

// The same worst tick with the field redrawn in full on every Cls, as before settling.
void BM_TickInFull(benchmark::State& state) {
  Scene scene(game::kMaxSegments, game::kZoneEntries);
  scene.field().setRedrawInFull(true);
  for (auto _ : state) {
    scene.rewind();
    if (!scene.tick()) {
      state.SkipWithError("the tick did not redraw the whole field");
      break;
    }
  }
}
BENCHMARK(BM_TickInFull)->Unit(benchmark::kMicrosecond);

// Presenting after a tick: the run time composes the field's dirty area into the screen frame and
// the headless backend takes it (a copy of that area).
void BM_PresentField(benchmark::State& state) {
  Scene scene(game::kMaxSegments, game::kZoneEntries);
  scene.stopTimer();
  scene.rewind();
  scene.tick();
  const platform::Rect field = scene.fieldOnScreen();
  scene.runtime().pump();
  const int before = scene.backend().presents();
  for (auto _ : state) {
    scene.field().form().invalidate(field);  // the game's form fills the screen from (0, 0)
    scene.runtime().pump();
  }
  if (scene.backend().presents() - before != static_cast<int>(state.iterations())) {
    state.SkipWithError("not every iteration presented");
  }
}
BENCHMARK(BM_PresentField)->Unit(benchmark::kMicrosecond);

// A tick and what the loop does after it: compose the changed areas into the screen frame and
// hand them to the headless backend; counts what one tick presents.
void BM_TickPresented(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  scene.stopTimer();
  scene.runtime().pump();
  const std::size_t rects = scene.backend().rects, pixels = scene.backend().pixels;
  for (auto _ : state) {
    scene.rewind();
    if (!scene.tick()) {
      state.SkipWithError("the tick did not redraw the whole field");
      break;
    }
    scene.runtime().pump();
  }
  const auto ticks = static_cast<double>(state.iterations());
  state.counters["rects"] = static_cast<double>(scene.backend().rects - rects) / ticks;
  state.counters["pixels"] = static_cast<double>(scene.backend().pixels - pixels) / ticks;
}
BENCHMARK(BM_TickPresented)
    ->ArgNames({"segments", "zones"})
    ->ArgsProduct({{3, 100}, {1, 20}})
    ->Unit(benchmark::kMicrosecond);

// The real window, or null with the benchmark skipped when none can open.
std::unique_ptr<platform::SdlBackend> openWindow(benchmark::State& state) {
  try {
    return std::make_unique<platform::SdlBackend>(kFieldW, kFieldH);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}

// The same field area through the real window's surface (registered only with a display).
void BM_PresentFieldSdl(benchmark::State& state) {
  const std::unique_ptr<platform::SdlBackend> window = openWindow(state);
  if (!window) return;
  Scene scene(game::kMaxSegments, game::kZoneEntries);
  scene.stopTimer();
  scene.rewind();
  scene.tick();
  const platform::Canvas& frame = scene.runtime().frame();
  const platform::Rect field = scene.fieldOnScreen();
  for (auto _ : state) window->present(frame, field);
}

// A collecting tick with the sound on, in the real window, after a quiet spell has closed the
// sound device (closed:1) or while it is still open (closed:0): what the beep adds to the tick
// (registered only with a display). Wall time counts, since the sound server's share is spent
// waiting.
void BM_TickCollectingBeepSdl(benchmark::State& state) {
  const std::unique_ptr<platform::SdlBackend> window = openWindow(state);
  if (!window) return;
  if (!window->hasAudio()) {
    state.SkipWithError("no sound device");
    return;
  }
  constexpr int kSegments = 3;
  Scene scene(kSegments, 1, window.get());
  scene.stopTimer();
  game::Module1& m = scene.state();
  const bool closed = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (closed) window->closeAudioWhenIdle();
    scene.rewind();
    m.snakeLength = kSegments;
    m.batteryX = kHeadX + kStep;
    m.batteryY = kHeadY;
    state.ResumeTiming();
    scene.tick();
  }
  if (scene.backend().beeps() < static_cast<int>(state.iterations())) {
    state.SkipWithError("not every tick collected the battery");
  }
}

// Prints the usual table, then every result as a multiple of the frame copy: CPU time, which
// other processes on a shared machine do not stretch, and wall time, which also holds what the
// X server does for a window present.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.str();
      auto [it, fresh] = times_.try_emplace(name);
      if (fresh) order_.push_back(name);
      // With repetitions the median replaces the single runs it summarises.
      if (median || fresh || !it->second.median) {
        const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
        it->second = {run.GetAdjustedCPUTime() / unit, run.GetAdjustedRealTime() / unit, median};
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    auto base = times_.find(kBaseline);
    if (base == times_.end() || base->second.cpu <= 0 || base->second.wall <= 0) return;
    const Times& b = base->second;
    std::printf("\nAs multiples of %s (CPU %.1f us, wall %.1f us):\n", kBaseline, b.cpu * 1e6,
                b.wall * 1e6);
    std::printf("  %-40s %10s %8s %10s %8s\n", "", "CPU us", "CPU x", "wall us", "wall x");
    for (const std::string& name : order_) {
      const Times& t = times_[name];
      std::printf("  %-40s %10.1f %8.2f %10.1f %8.2f\n", name.c_str(), t.cpu * 1e6, t.cpu / b.cpu,
                  t.wall * 1e6, t.wall / b.wall);
    }
    auto worst = times_.find("BM_Tick/segments:999/zones:101");
    if (worst != times_.end()) {
      const double ratio = worst->second.cpu / b.cpu;
      std::printf("Worst tick: %.2f x the frame copy in CPU time (goal: at most %.0f x) - %s\n",
                  ratio, kTickGoal, ratio <= kTickGoal ? "met" : "NOT met");
    }
  }

 private:
  struct Times {
    double cpu = 0, wall = 0;  // seconds per iteration
    bool median = false;
  };
  std::vector<std::string> order_;
  std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    benchmark::RegisterBenchmark("BM_PresentFieldSdl", BM_PresentFieldSdl)
        ->Unit(benchmark::kMicrosecond);
    // A fixed count: every iteration also reopens the device outside the timing, which the
    // usual count for a sub-millisecond tick would make take minutes.
    benchmark::RegisterBenchmark("BM_TickCollectingBeepSdl", BM_TickCollectingBeepSdl)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Iterations(200)
        ->ArgName("closed")
        ->Arg(1)
        ->Arg(0);
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
