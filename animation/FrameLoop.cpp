#include "animation/FrameLoop.h"

#include <string>

#include "animation/AdvancePhase.h"
#include "animation/Delay.h"
#include "animation/Motion.h"

namespace quillmont {

void RunTick(AnimationState& state, WindowService& window, PaceUnit& pace) {
  AdvancePhase(state);
  const std::int32_t index = FrameIndex(state);
  // Cannot happen while the state keeps its invariants; never read outside the table if it does.
  if (index < 0 || index >= kFrameCount) {
    window.Fail("internal error: frame index " + std::to_string(index) + " is outside 0..35");
  }
  window.ShowPicture(state.Frames[static_cast<std::size_t>(index)], MotionOf(state));
  Delay(state, window, pace);
}

void RunFrameLoop(AnimationState& state, WindowService& window, PaceUnit& pace) {
  for (;;) RunTick(state, window, pace);
}

}  // namespace quillmont
