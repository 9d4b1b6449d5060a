// One tick of the frame loop on the real main window, against the bare show + pump of Qt alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "animation/FormActivate.h"
#include "animation/FrameLoop.h"
#include "app/framestore/ImageHolder.h"
#include "app/window/Form1.h"
#include "bench/BareFrameWidget.h"
#include "frames/EmbeddedFrames.h"

namespace quillmont {
namespace {

constexpr int kRepetitions = 5;
constexpr int kExposeTimeoutMs = 5000;
// Long enough for the window manager to frame, place and activate the window and for the first
// paints to land, so none of that falls into the timed ticks.
constexpr int kSettleMs = 200;

// The single ticks of one repetition, for their median besides gbench's mean: on a shared machine
// some ticks wait for the X server to be scheduled, and the median leaves those out.
class TickTimes {
 public:
  explicit TickTimes(const benchmark::State& state) {
    times_.reserve(static_cast<std::size_t>(state.max_iterations));
  }
  void Start() { start_ = Clock::now(); }
  void Stop() {
    times_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start_).count());
  }
  double MedianMicroseconds() {
    if (times_.empty()) return 0;
    const auto middle = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
    std::nth_element(times_.begin(), middle, times_.end());
    return *middle;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::vector<double> times_;
  Clock::time_point start_;
};

// Shows the windows and waits until they are on screen and quiet; false if they never get there.
bool ShowAndSettle(benchmark::State& state, std::initializer_list<QWidget*> windows) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    state.SkipWithError("needs an X display: run scripts/bench");
    return false;
  }
  for (QWidget* window : windows) window->show();
  for (QWidget* window : windows) {
    if (!QTest::qWaitForWindowExposed(window, kExposeTimeoutMs)) {
      state.SkipWithError("a window was never exposed");
      return false;
    }
  }
  QTest::qWait(kSettleMs);
  return true;
}

// The viewer's tick with DelayCount 0 on a Form1.
class ViewerTick {
 public:
  explicit ViewerTick(Form1& form) : window_(form.windowService()) {}

  // Once the window is on screen: the frames and start values as the viewer has them.
  void Start() {
    LoadFramesAndStart(animation_, window_);
    animation_.DelayCount = 0;
  }

  void Run() { RunTick(animation_, window_, pace_); }

 private:
  WindowService& window_;
  AnimationState animation_;
  PaceUnit pace_;
};

// The floor's frame, held as the viewer holds it for the screen's density (QT_SCALE_FACTOR sets
// it), so that tick and floor copy the same number of pixels.
ImageHolder FloorFrame() {
  return ImageHolder(0, DensityFor(QGuiApplication::primaryScreen()->devicePixelRatio()));
}

// The floor: repaint and pump a plain widget that draws one decoded frame, nothing else.
void BareShowAndPump(BareFrameWidget& widget) {
  widget.repaint();
  QApplication::processEvents();
}

void BM_Tick(benchmark::State& state) {
  Form1 form;  // nothing is connected to its activation, so the real loop never starts
  if (!ShowAndSettle(state, {&form})) return;
  ViewerTick tick(form);
  tick.Start();

  TickTimes times(state);
  for (auto _ : state) {
    times.Start();
    tick.Run();
    times.Stop();
  }
  state.counters["median_tick_us"] = times.MedianMicroseconds();
}
BENCHMARK(BM_Tick)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_BareShowAndPump(benchmark::State& state) {
  const ImageHolder frame = FloorFrame();
  BareFrameWidget widget(frame.picture().image);
  if (!ShowAndSettle(state, {&widget})) return;

  TickTimes times(state);
  for (auto _ : state) {
    times.Start();
    BareShowAndPump(widget);
    times.Stop();
  }
  state.counters["median_tick_us"] = times.MedianMicroseconds();
}
BENCHMARK(BM_BareShowAndPump)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// Tick and floor in turns, one of each per iteration, both windows on screen: whatever else the
// machine is doing falls on both alike, so their ratio holds up where the separate means do not.
void BM_TickAndFloorInTurns(benchmark::State& state) {
  Form1 form;
  const ImageHolder frame = FloorFrame();
  BareFrameWidget widget(frame.picture().image);
  if (!ShowAndSettle(state, {&form, &widget})) return;
  ViewerTick tick(form);
  tick.Start();

  TickTimes tickTimes(state);
  TickTimes floorTimes(state);
  for (auto _ : state) {
    tickTimes.Start();
    tick.Run();
    tickTimes.Stop();
    floorTimes.Start();
    BareShowAndPump(widget);
    floorTimes.Stop();
  }
  const double tickUs = tickTimes.MedianMicroseconds();
  const double floorUs = floorTimes.MedianMicroseconds();
  state.counters["median_tick_us"] = tickUs;
  state.counters["median_floor_us"] = floorUs;
  state.counters["ratio"] = floorUs > 0 ? tickUs / floorUs : 0;
  state.counters["device_pixel_ratio"] = form.devicePixelRatioF();
}
BENCHMARK(BM_TickAndFloorInTurns)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// Resident memory of this process in KiB, from /proc/self/status.
double ResidentKiB() {
  constexpr std::string_view kField = "VmRSS:";
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(kField)) return std::stod(line.substr(kField.size()));
  }
  return 0;
}

// Memory over a long run of ticks at DelayCount 0 on the real window: resident memory after the
// first ticks and after all of them. The frames are shared, so a tick should allocate nothing
// that it keeps.
constexpr int kLongRunTicks = 100000;
constexpr int kWarmUpTicks = 1000;  // Qt's caches and the backing store settle in these

void BM_TickMemory(benchmark::State& state) {
  Form1 form;
  if (!ShowAndSettle(state, {&form})) return;
  ViewerTick tick(form);
  tick.Start();
  for (int i = 0; i < kWarmUpTicks; ++i) tick.Run();
  const double before = ResidentKiB();
  for (auto _ : state) tick.Run();
  const double after = ResidentKiB();
  state.counters["rss_before_kib"] = before;
  state.counters["rss_after_kib"] = after;
  state.counters["growth_kib"] = after - before;
}
BENCHMARK(BM_TickMemory)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(kLongRunTicks);

}  // namespace
}  // namespace quillmont
