#pragma once

#include <cstdint>

#include "animation/AnimationState.h"
#include "animation/PaceUnit.h"
#include "animation/WindowService.h"

namespace quillmont {

// How many iterations the count makes for a DelayCount: one for each whole number from 0 up to
// it, so floor(DelayCount) + 1 when it is 0 or more and none when it is negative or not a number.
std::uint64_t DelayIterations(double delayCount);

// The pause after each frame: counts, then runs the event pump once.
void Delay(const AnimationState& state, WindowService& window, PaceUnit& pace);

}  // namespace quillmont
