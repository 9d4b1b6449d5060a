#include "app/ImageHolder.h"

#include <string>

#include <turbojpeg.h>

namespace quillmont {

namespace {

[[noreturn]] void Reject(int holder, const std::string& why) {
  throw FrameDecodeError("frame " + std::to_string(holder - 1) + " (Image" +
                         std::to_string(holder) + ") " + why);
}

// Decodes into kFrameBytes at `pixels`, rows packed. Returns why it failed, or an empty string.
std::string Decode(std::span<const std::uint8_t> jpeg, std::uint8_t* pixels) {
  tjhandle decoder = tjInitDecompress();
  if (decoder == nullptr) return "cannot be decoded: no JPEG decoder";
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  std::string error;
  const bool headerRead =
      tjDecompressHeader3(decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width,
                          &height, &subsampling, &colourspace) == 0;
  if (headerRead && (width != ImageHolder::kWidth || height != ImageHolder::kHeight)) {
    error =
        "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, not 512 x 384";
  } else if (!headerRead ||
             tjDecompress2(decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()), pixels,
                           ImageHolder::kWidth, ImageHolder::kWidth * 4, ImageHolder::kHeight,
                           TJPF_BGRX, 0) != 0) {
    // BGRX bytes are exactly QImage's RGB32 layout on a little-endian machine: no conversion.
    // Even a warning means a damaged frame here: ours are all complete baseline files.
    error = std::string("cannot be decoded: ") + tjGetErrorStr2(decoder);
  }
  tjDestroy(decoder);
  return error;
}

}  // namespace

ImageHolder::ImageHolder(int holder, std::span<const std::uint8_t> jpeg) {
  picture_.image = QImage(kWidth, kHeight, QImage::Format_RGB32);  // 32-bit rows are packed
  const std::string error = Decode(jpeg, picture_.image.bits());
  if (!error.empty()) Reject(holder, error);
}

ImageHolder::ImageHolder(int holder, std::span<const std::uint8_t> jpeg, std::uint8_t* pixels) {
  // Over the caller's memory, not owning it; the picture stays read-only from here on, so Qt
  // never detaches it into a copy of its own.
  picture_.image = QImage(pixels, kWidth, kHeight, qsizetype{kWidth} * 4, QImage::Format_RGB32);
  const std::string error = Decode(jpeg, pixels);
  if (!error.empty()) Reject(holder, error);
}

}  // namespace quillmont
