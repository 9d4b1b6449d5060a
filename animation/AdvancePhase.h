#pragma once

#include <cstdint>

#include "animation/AnimationState.h"

namespace quillmont {

// First thing in every tick: carries out the pending command and moves the cam position.
void AdvancePhase(AnimationState& state);

// The entry of Frames for the current lift setting and cam position. In 0..35 while the state
// holds its invariants; the frame loop checks it before reading Frames.
std::int32_t FrameIndex(const AnimationState& state);

}  // namespace quillmont
