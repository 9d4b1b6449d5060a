#pragma once

#include <cstdint>
#include <span>

#include "frameformat/FlipBook.h"

namespace quillmont {

// The encoded JFIF file of frame 0..35, drawn at `scale` (one of kFrameScales) device pixels per
// pixel.
std::span<const std::uint8_t> EncodedFrame(int frame, int scale = 1);

}  // namespace quillmont
