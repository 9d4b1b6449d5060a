#pragma once

#include "animation/AnimationState.h"

namespace quillmont {

// How the animation goes on from the frame a tick has just shown, for those who cannot see it
// move.
enum class Motion { kStopped, kForward, kBackward };

// Read right after AdvancePhase, when Command holds the run state (0 or 1) rather than a command
// still waiting for the next tick.
Motion MotionOf(const AnimationState& state);

}  // namespace quillmont
