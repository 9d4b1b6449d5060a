#include "bench/HolderPictures.h"

#include <cstdio>
#include <cstdlib>

#include "frameformat/FrameDecodeError.h"
#include "frameformat/FrameDecoder.h"
#include "frames/EmbeddedFrames.h"

namespace quillmont {

void ForEachHolderPicture(
    const char* who, const std::function<void(int frame, const std::vector<std::uint8_t>&)>& use) {
  std::vector<std::uint8_t> pixels(FrameBytes(PixelOrder::Bgrx));
  FrameDecoder decoder;
  for (int holder = 1; holder <= kFrameCount; ++holder) {
    try {
      decoder.Decode(EncodedFrameOfHolder(holder), PixelOrder::Bgrx, pixels);
    } catch (const FrameDecodeError& error) {
      std::fprintf(stderr, "%s: frame %d %s\n", who, holder - 1, error.what());
      std::exit(2);
    }
    use(holder - 1, pixels);
  }
}

}  // namespace quillmont
