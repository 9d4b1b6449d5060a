#include "animation/Delay.h"

#include <cmath>
#include <limits>

namespace quillmont {

std::uint64_t DelayIterations(double delayCount) {
  if (!(delayCount >= 0)) return 0;
  // A 64-bit counter: a single-precision one would stop growing at 2^24 and never end.
  constexpr double kCounterLimit = 18446744073709551616.0;  // 2^64
  if (delayCount >= kCounterLimit) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(std::floor(delayCount)) + 1;
}

void Delay(const AnimationState& state, WindowService& window, PaceUnit& pace) {
  pace.Spin(DelayIterations(state.DelayCount));  // DelayCount is read once, before the count
  window.PumpEvents();
}

}  // namespace quillmont
