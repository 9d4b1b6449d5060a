#pragma once

#include <array>
#include <cstdint>

#include "animation/Picture.h"
#include "frameformat/FlipBook.h"

namespace quillmont {

inline constexpr std::int16_t CommandStop = 0;
inline constexpr std::int16_t CommandRun = 1;
inline constexpr std::int16_t CommandReverse = -1;
inline constexpr std::int16_t CommandForward = 3;
inline constexpr std::int16_t CommandStepBack = -2;
inline constexpr std::int16_t CommandStepForward = 2;

// The one record of state that the main window owns. A field that was never written behaves as 0
// in every rule, so each starts at 0.
struct AnimationState {
  double DelayCount = 0;  // exact for every 32-bit integer and single-precision product it holds
  std::int16_t Phase = 0;
  std::int16_t ReverseFlag = 0;
  std::int16_t ForwardFlag = 0;
  std::int16_t Command = 0;
  std::int16_t SavedReverse = 0;
  std::int16_t SavedForward = 0;
  std::int16_t SavedCommand = 0;
  std::int16_t MouseMode = 0;
  float LastMouseY = 0;
  std::int16_t Lift = 0;
  std::int16_t LiftStep = 0;
  std::array<PictureRef, kFrameCount> Frames{};

  bool operator==(const AnimationState&) const = default;
};

}  // namespace quillmont
