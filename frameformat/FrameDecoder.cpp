#include "frameformat/FrameDecoder.h"

#include <stdexcept>
#include <string>

#include <turbojpeg.h>

#include "frameformat/FrameDecodeError.h"

namespace quillmont {

namespace {

// The library's defaults: the accurate integer inverse DCT and smooth chroma upsampling.
constexpr int kDecodeFlags = 0;

}  // namespace

FrameDecoder::FrameDecoder() : handle_(tjInitDecompress()) {
  if (handle_ == nullptr) throw FrameDecodeError("cannot be decoded: no JPEG decoder");
}

FrameDecoder::~FrameDecoder() { tjDestroy(handle_); }

void FrameDecoder::Decode(std::span<const std::uint8_t> jpeg, PixelOrder order,
                          std::span<std::uint8_t> pixels) {
  if (pixels.size() != FrameBytes(order)) {
    throw std::invalid_argument("frame decode into " + std::to_string(pixels.size()) + " bytes");
  }
  const auto size = static_cast<unsigned long>(jpeg.size());
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  if (tjDecompressHeader3(handle_, jpeg.data(), size, &width, &height, &subsampling,
                          &colourspace) != 0) {
    throw FrameDecodeError(std::string("cannot be decoded: ") + tjGetErrorStr2(handle_));
  }
  if (width != kFrameWidth || height != kFrameHeight) {
    throw FrameDecodeError("is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, not " + std::to_string(kFrameWidth) + " x " +
                           std::to_string(kFrameHeight));
  }
  const int format = order == PixelOrder::Rgb ? TJPF_RGB : TJPF_BGRX;
  if (tjDecompress2(handle_, jpeg.data(), size, pixels.data(), kFrameWidth, 0, kFrameHeight, format,
                    kDecodeFlags) != 0) {
    throw FrameDecodeError(std::string("cannot be decoded: ") + tjGetErrorStr2(handle_));
  }
}

RgbImage FrameDecoder::Decode(std::span<const std::uint8_t> jpeg) {
  RgbImage image(kFrameWidth, kFrameHeight);
  Decode(jpeg, PixelOrder::Rgb, image.pixels);
  return image;
}

}  // namespace quillmont
