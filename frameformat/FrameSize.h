#pragma once

namespace quillmont {

// Every frame is this size, and the window's client area is exactly one frame.
inline constexpr int kFrameWidth = 512;
inline constexpr int kFrameHeight = 384;

}  // namespace quillmont
