// One tick of the frame loop on the real main window, against the bare show + pump of Qt alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "animation/AdvancePhase.h"
#include "animation/Delay.h"
#include "animation/FormActivate.h"
#include "app/Form1.h"
#include "app/ImageHolder.h"
#include "bench/BareFrameWidget.h"
#include "frames/EmbeddedFrames.h"

namespace quillmont {
namespace {

constexpr int kRepetitions = 5;
constexpr int kExposeTimeoutMs = 5000;
// Long enough for the window manager to frame, place and activate the window and for the first
// paints to land, so none of that falls into the timed ticks.
constexpr int kSettleMs = 200;

// The median of the single ticks of one repetition, besides gbench's mean: on a shared machine a
// few ticks wait for the X server to be scheduled, and the median leaves those out.
class PerTickTimes {
 public:
  explicit PerTickTimes(const benchmark::State& state) {
    times_.reserve(static_cast<std::size_t>(state.max_iterations));
  }
  void Start() { start_ = Clock::now(); }
  void Stop() {
    times_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start_).count());
  }
  void Report(benchmark::State& state) {
    if (times_.empty()) return;
    const auto middle = times_.begin() + static_cast<std::ptrdiff_t>(times_.size() / 2);
    std::nth_element(times_.begin(), middle, times_.end());
    state.counters["median_tick_us"] = *middle;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::vector<double> times_;
  Clock::time_point start_;
};

// Shows the window and waits until it is on screen and quiet; false if it never gets there.
bool ShowAndSettle(benchmark::State& state, QWidget& window) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    state.SkipWithError("needs an X display: run scripts/bench");
    return false;
  }
  window.show();
  if (!QTest::qWaitForWindowExposed(&window, kExposeTimeoutMs)) {
    state.SkipWithError("the window was never exposed");
    return false;
  }
  QTest::qWait(kSettleMs);
  return true;
}

// The viewer's tick with DelayCount 0: the frame loop's body, on a shown Form1. The loop itself
// never returns, so its four steps are repeated here in the same order.
void BM_Tick(benchmark::State& state) {
  Form1 form;  // nothing is connected to its activation, so the real loop never starts
  if (!ShowAndSettle(state, form)) return;
  WindowService& window = form.windowService();
  AnimationState animation;
  LoadFramesAndStart(animation, window);  // the frames and start values, as the viewer has them
  animation.DelayCount = 0;
  PaceUnit pace;
  pace.SpinsPerUnit();  // calibrated before timing, as by the viewer's first tick

  PerTickTimes times(state);
  for (auto _ : state) {
    times.Start();
    AdvancePhase(animation);
    const std::int32_t index = FrameIndex(animation);
    if (index < 0 || index >= kFrameCount) {
      state.SkipWithError(("frame index " + std::to_string(index) + " outside 0..35").c_str());
      break;
    }
    window.ShowPicture(animation.Frames[static_cast<std::size_t>(index)]);
    Delay(animation, window, pace);
    times.Stop();
  }
  times.Report(state);
}
BENCHMARK(BM_Tick)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The floor: repaint and pump a plain widget that draws one decoded frame, nothing else.
void BM_BareShowAndPump(benchmark::State& state) {
  const ImageHolder frame(1, EncodedFrameOfHolder(1));
  BareFrameWidget widget(frame.picture().image);
  if (!ShowAndSettle(state, widget)) return;

  PerTickTimes times(state);
  for (auto _ : state) {
    times.Start();
    widget.repaint();
    QApplication::processEvents();
    times.Stop();
  }
  times.Report(state);
}
BENCHMARK(BM_BareShowAndPump)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quillmont
