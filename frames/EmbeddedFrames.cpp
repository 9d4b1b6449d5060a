#include "frames/EmbeddedFrames.h"

#include <cstddef>
#include <cstdlib>

// Begin and end of each embedded file, in frame order; laid down by the build.
extern "C" const std::uint8_t* const quillmont_frame_table[quillmont::kFrameCount * 2];

namespace quillmont {

std::span<const std::uint8_t> EncodedFrame(int frame) {
  if (frame < 0 || frame >= kFrameCount) std::abort();  // a caller bug, not input
  const auto entry = static_cast<std::size_t>(frame) * 2;
  const std::uint8_t* begin = quillmont_frame_table[entry];
  const std::uint8_t* end = quillmont_frame_table[entry + 1];
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace quillmont
