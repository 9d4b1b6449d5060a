#pragma once

#include "frameformat/FlipBook.h"

namespace quillmont::harness {

// The frame `positionSteps` cam positions on (negative: back) and `liftSteps` lift settings up.
inline int Moved(int frame, int positionSteps, int liftSteps = 0) {
  const int position =
      ((PositionOf(frame) + positionSteps) % kCamPositions + kCamPositions) % kCamPositions;
  return FrameOf(LiftOf(frame) + liftSteps, position);
}

// Cam positions from `from` on to `to` going in `direction` (1 forward, -1 back): 0 to 11.
inline int PositionsOn(int from, int to, int direction) {
  return ((PositionOf(to) - PositionOf(from)) * direction % kCamPositions + kCamPositions) %
         kCamPositions;
}

// `to` follows `from` in a run going `direction` as a read of the screen may see it: the same lift
// and one position on, or up to three where a read on a busy machine passed frames over. Standing,
// going back or changing the lift is none of these.
inline bool FollowsInRun(int from, int to, int direction) {
  const int positions = PositionsOn(from, to, direction);
  return LiftOf(to) == LiftOf(from) && positions >= 1 && positions <= 3;
}

}  // namespace quillmont::harness
