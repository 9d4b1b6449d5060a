/*
 * Decodes every embedded frame in holder order into one buffer and passes each to the caller's
 * function with its index, ending the process with status 2 on the first frame that fails to
 * decode.
 */
#include "bench/HolderPictures.h"

#include <cstdio>
#include <cstdlib>

#include "frameformat/FrameDecodeError.h"
#include "frameformat/FrameDecoder.h"
#include "frames/EmbeddedFrames.h"

namespace quillmont {

void ForEachHolderPicture(
    const char* who, const std::function<void(int frame, const std::vector<std::uint8_t>&)>& use,
    int scale) {
  // The same buffer is reused for every frame, so each decode overwrites the last, and `use` must
  // copy anything it keeps.
  std::vector<std::uint8_t> pixels(FrameBytes(PixelOrder::Bgrx, scale));
  FrameDecoder decoder;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    try {
      decoder.Decode(EncodedFrame(frame, scale), PixelOrder::Bgrx, pixels, scale);
    } catch (const FrameDecodeError& error) {
      std::fprintf(stderr, "%s: frame %d %s\n", who, frame, error.what());
      std::exit(2);
    }
    use(frame, pixels);
  }
}

}  // namespace quillmont
