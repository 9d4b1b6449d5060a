// The pace: how long Delay's count really lasts, against its length in units of 100 ns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "animation/AnimationState.h"
#include "animation/Delay.h"
#include "animation/PaceUnit.h"
#include "animation/WindowService.h"

namespace quillmont {
namespace {

constexpr int kRepetitions = 5;

// A window whose pump does nothing, so Delay's time is its count alone.
class SilentWindow final : public WindowService {
 public:
  PictureRef ImagePicture(int /*holder*/) override { return nullptr; }
  void ShowPicture(PictureRef /*picture*/, Motion /*motion*/) override {}
  void PumpEvents() override {}
  void Clear() override {}
  [[noreturn]] void End() override { std::abort(); }
  [[noreturn]] void Fail(std::string_view /*message*/) override { std::abort(); }
};

// Delay for a DelayCount against its length, one unit per iteration. Arg: the DelayCount.
void BM_DelayPace(benchmark::State& state) {
  PaceUnit pace;
  SilentWindow window;
  AnimationState animation;
  animation.DelayCount = static_cast<double>(state.range(0));
  const double targetNs = static_cast<double>(DelayIterations(animation.DelayCount)) *
                          static_cast<double>(PaceUnit::kUnitNanoseconds);

  for (auto _ : state) Delay(animation, window, pace);
  // The library times each pause in wall time and in this thread's processor time; the report
  // sets both against the target.
  state.counters["target_ms"] = targetNs / 1e6;
}
BENCHMARK(BM_DelayPace)
    ->ArgName("DelayCount")
    ->Arg(80000)
    ->Arg(1000000)
    ->Arg(6850000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quillmont
