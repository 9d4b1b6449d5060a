#pragma once

#include <cstdint>
#include <span>

namespace quillmont {

inline constexpr int kImageHolderCount = 36;

// The encoded JFIF file that image holder 1..36 carries (Image1 holds frame 0).
std::span<const std::uint8_t> EncodedFrameOfHolder(int holder);

}  // namespace quillmont
