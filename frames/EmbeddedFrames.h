#pragma once

#include <cstdint>
#include <span>

#include "frameformat/FlipBook.h"

namespace quillmont {

// The encoded JFIF file of frame 0..35.
std::span<const std::uint8_t> EncodedFrame(int frame);

}  // namespace quillmont
