#pragma once

#include <cstdint>

#include "animation/Delay.h"
#include "animation/Pace.h"
#include "animation/PaceUnit.h"
#include "app/window/PictureUnits.h"
#include "frameformat/FlipBook.h"

namespace quillmont {

// Where the pace driver rests the pointer: the client pixel over the picture's inner centre
// (column 255, row 191). Picture1 sits at the client area's origin, so client and widget pixels
// are the same.
inline constexpr int kCentreClientX = kPictureBorder + kFrameWidth / 2 - 1;
inline constexpr int kCentreClientY = kPictureBorder + kFrameHeight / 2 - 1;

// DelayCount with the pointer at a client pixel in speed mode: Picture1 reports single-precision
// user units, and the handler rounds their product once to single precision.
constexpr double SpeedDelayCount(int clientX, int clientY) {
  const auto x = static_cast<float>(UserX(clientX));
  const auto y = static_cast<float>(UserY(clientY));
  return static_cast<float>(SpeedProduct(x, y));
}

// The pace a DelayCount gives in ticks a second, counting the pause alone: a tick's show and pump
// add a fraction of a millisecond, which the figures show as their distance from this.
inline double TicksPerSecond(double delayCount) {
  return 1e9 / (static_cast<double>(DelayIterations(delayCount)) *
                static_cast<double>(PaceUnit::kUnitNanoseconds));
}

}  // namespace quillmont
