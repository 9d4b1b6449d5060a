#include "frames/EmbeddedFrames.h"

#include <cstddef>
#include <cstdlib>

// Begin and end of each embedded file, in frame order, one table for each scale; laid down by the
// build.
extern "C" const std::uint8_t* const quillmont_frame_table_1x[quillmont::kFrameCount * 2];
extern "C" const std::uint8_t* const quillmont_frame_table_2x[quillmont::kFrameCount * 2];

namespace quillmont {

std::span<const std::uint8_t> EncodedFrame(int frame, int scale) {
  if (frame < 0 || frame >= kFrameCount || (scale != 1 && scale != 2)) {
    std::abort();  // a caller bug, not input
  }
  const std::uint8_t* const* table =
      scale == 1 ? quillmont_frame_table_1x : quillmont_frame_table_2x;
  const auto entry = static_cast<std::size_t>(frame) * 2;
  const std::uint8_t* begin = table[entry];
  const std::uint8_t* end = table[entry + 1];
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace quillmont
