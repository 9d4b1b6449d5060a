#pragma once

#include <cstdint>
#include <span>

#include "animation/FrameCount.h"

namespace quillmont {

// The encoded JFIF file that image holder 1..36 carries (Image1 holds frame 0).
std::span<const std::uint8_t> EncodedFrameOfHolder(int holder);

}  // namespace quillmont
