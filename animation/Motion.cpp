/*
 * Derives the Motion that a tick announces from the run state AdvancePhase left.
 */
#include "animation/Motion.h"

namespace quillmont {

Motion MotionOf(const AnimationState& state) {
  if (state.Command == CommandStop) return Motion::kStopped;
  return state.ReverseFlag == 1 ? Motion::kBackward : Motion::kForward;
}

}  // namespace quillmont
