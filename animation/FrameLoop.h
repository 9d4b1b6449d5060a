#pragma once

#include "animation/AnimationState.h"
#include "animation/PaceUnit.h"
#include "animation/WindowService.h"

namespace quillmont {

// The endless tick loop: step, show the frame, pause. It has no exit; the program ends from inside
// a pump call.
[[noreturn]] void RunFrameLoop(AnimationState& state, WindowService& window, PaceUnit& pace);

}  // namespace quillmont
