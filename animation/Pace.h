#pragma once

#include <cstdint>

namespace quillmont {

// The pace's fixed values: DelayCount at start-up and while scrubbing, and the factor by which the
// pointer sets it in speed mode.
inline constexpr std::int32_t kStartDelayCount = 1000000;
inline constexpr std::int32_t kScrubDelayCount = 80000;
inline constexpr float kSpeedFactor = 70;

// X x 70 x Y in speed mode, formed in double: the product before it is rounded once to single
// precision for DelayCount.
constexpr double SpeedProduct(float X, float Y) {
  return static_cast<double>(X) * static_cast<double>(kSpeedFactor) * static_cast<double>(Y);
}

}  // namespace quillmont
