/*
 * Decodes frame JPEGs through a TurboJPEG decompress handle that is made once in the constructor
 * and freed in the destructor, so one decoder can be reused across frames. The byte-order Decode
 * first checks that the caller's buffer fits the order and scale, then reads only the header to
 * refuse a frame of the wrong size, and only then decompresses into packed rows. The RgbImage
 * overload allocates a correctly sized image and hands it to the byte-order Decode. Library
 * failures surface as FrameDecodeError carrying the library's message, while a wrong buffer size
 * is a std::invalid_argument.
 */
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
                          std::span<std::uint8_t> pixels, int scale) {
  // This check keeps the decompressor from writing past `pixels`; for example, Bgrx at scale 2
  // needs 512 * 384 * 4 * 4 = 3,145,728 bytes.
  if (pixels.size() != FrameBytes(order, scale)) {
    throw std::invalid_argument("frame decode into " + std::to_string(pixels.size()) + " bytes");
  }
  const auto size = static_cast<unsigned long>(jpeg.size());
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  // Reading the header alone first means a frame of the wrong size is refused before any pixel is
  // written.
  if (tjDecompressHeader3(handle_, jpeg.data(), size, &width, &height, &subsampling,
                          &colourspace) != 0) {
    throw FrameDecodeError(std::string("cannot be decoded: ") + tjGetErrorStr2(handle_));
  }
  const int wantedWidth = kFrameWidth * scale;
  const int wantedHeight = kFrameHeight * scale;
  if (width != wantedWidth || height != wantedHeight) {
    throw FrameDecodeError("is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels, not " + std::to_string(wantedWidth) + " x " +
                           std::to_string(wantedHeight));
  }
  const int format = order == PixelOrder::Rgb ? TJPF_RGB : TJPF_BGRX;
  // A pitch of 0 makes the library pack the rows at width times the pixel size, which is the
  // layout FrameBytes assumes.
  if (tjDecompress2(handle_, jpeg.data(), size, pixels.data(), wantedWidth, 0, wantedHeight, format,
                    kDecodeFlags) != 0) {
    throw FrameDecodeError(std::string("cannot be decoded: ") + tjGetErrorStr2(handle_));
  }
}

RgbImage FrameDecoder::Decode(std::span<const std::uint8_t> jpeg, int scale) {
  // The image is sized from the same scale, so the size check in the byte-order Decode always
  // passes for this call.
  RgbImage image(kFrameWidth * scale, kFrameHeight * scale);
  Decode(jpeg, PixelOrder::Rgb, image.pixels, scale);
  return image;
}

}  // namespace quillmont
