#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frameformat/FlipBook.h"
#include "frameformat/RgbImage.h"

namespace quillmont {

// How decoded pixels lie in memory. Bgrx is QImage's RGB32 on a little-endian machine, which the
// viewer holds its frames in.
enum class PixelOrder { Rgb, Bgrx };

// The bytes of one frame drawn at `scale` device pixels per logical pixel (one of kFrameScales).
constexpr std::size_t FrameBytes(PixelOrder order, int scale = 1) {
  return std::size_t{kFrameWidth} * kFrameHeight * static_cast<std::size_t>(scale * scale) *
         (order == PixelOrder::Rgb ? 3 : 4);
}

// The one JPEG decoder for frames, with the viewer's settings, so that the tools, tests and
// benchmarks see exactly the pixels the viewer shows. It refuses a frame of any other size, and
// any damage: ours are all complete baseline files, so even a warning means a broken frame. One
// decoder serves one thread at a time; keeping it across frames saves setting it up again.
class FrameDecoder {
 public:
  FrameDecoder();  // throws FrameDecodeError when no decoder can be set up
  ~FrameDecoder();
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  // Decodes a frame drawn at `scale` into `pixels` (FrameBytes(order, scale), rows packed);
  // throws FrameDecodeError saying why the frame is unusable, e.g. "is 64 x 48 pixels, not 512 x
  // 384".
  void Decode(std::span<const std::uint8_t> jpeg, PixelOrder order, std::span<std::uint8_t> pixels,
              int scale = 1);
  RgbImage Decode(std::span<const std::uint8_t> jpeg, int scale = 1);

 private:
  void* handle_;
};

}  // namespace quillmont
