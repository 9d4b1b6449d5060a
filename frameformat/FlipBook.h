#pragma once

namespace quillmont {

// The flip-book's shape, which the program, the renderer, the tests and the benchmarks share.
// Twelve cam positions make one turn, drawn once for each lift setting.
inline constexpr int kCamPositions = 12;
inline constexpr int kLiftSettings = 3;
inline constexpr int kFrameCount = kCamPositions * kLiftSettings;

// Every frame is this size in logical pixels, and the window's client area is exactly one frame.
inline constexpr int kFrameWidth = 512;
inline constexpr int kFrameHeight = 384;

// The densities the frames are carried at: device pixels per logical pixel.
inline constexpr int kFrameScales[] = {1, 2};

constexpr int FrameOf(int lift, int position) { return kCamPositions * lift + position; }
constexpr int LiftOf(int frame) { return frame / kCamPositions; }
constexpr int PositionOf(int frame) { return frame % kCamPositions; }

// The image holders are named from 1: Image1 holds frame 0, Image36 frame 35.
constexpr int FrameOfHolder(int holder) { return holder - 1; }
constexpr int HolderOfFrame(int frame) { return frame + 1; }

}  // namespace quillmont
