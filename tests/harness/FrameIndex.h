#pragma once

#include "frameformat/FlipBook.h"

namespace quillmont::harness {

// The frame `positionSteps` cam positions on (negative: back) and `liftSteps` lift settings up.
inline int Moved(int frame, int positionSteps, int liftSteps = 0) {
  const int position =
      ((PositionOf(frame) + positionSteps) % kCamPositions + kCamPositions) % kCamPositions;
  return FrameOf(LiftOf(frame) + liftSteps, position);
}

}  // namespace quillmont::harness
