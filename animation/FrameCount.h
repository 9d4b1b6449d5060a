#pragma once

namespace quillmont {

// The flip-book: one frame for each cam phase at each lift setting, frame = 12 x lift + phase.
inline constexpr int kPhasesPerTurn = 12;
inline constexpr int kLiftSettings = 3;
inline constexpr int kFrameCount = kPhasesPerTurn * kLiftSettings;

}  // namespace quillmont
