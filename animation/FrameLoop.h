#pragma once

#include "animation/AnimationState.h"
#include "animation/PaceUnit.h"
#include "animation/WindowService.h"

namespace quillmont {

// One tick: step, show the frame, pause (the pause ends with the event pump).
void RunTick(AnimationState& state, WindowService& window, PaceUnit& pace);

// The endless tick loop. It has no exit; the program ends from inside a pump call.
[[noreturn]] void RunFrameLoop(AnimationState& state, WindowService& window, PaceUnit& pace);

}  // namespace quillmont
