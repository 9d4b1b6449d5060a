#pragma once

#include "animation/FrameCount.h"

namespace quillmont::e2e {

// Frame index = 12 x lift setting + cam position.
inline int LiftOf(int frame) { return frame / kPhasesPerTurn; }
inline int PhaseOf(int frame) { return frame % kPhasesPerTurn; }

// The frame `phaseSteps` cam positions on (negative: back) and `liftSteps` lift settings up.
inline int Moved(int frame, int phaseSteps, int liftSteps = 0) {
  const int phase =
      ((PhaseOf(frame) + phaseSteps) % kPhasesPerTurn + kPhasesPerTurn) % kPhasesPerTurn;
  return (LiftOf(frame) + liftSteps) * kPhasesPerTurn + phase;
}

}  // namespace quillmont::e2e
