#include "app/ImageHolder.h"

#include <string>

#include <turbojpeg.h>

namespace quillmont {

namespace {

constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;

[[noreturn]] void Reject(int holder, const std::string& why) {
  throw FrameDecodeError("frame " + std::to_string(holder - 1) + " (Image" +
                         std::to_string(holder) + ") " + why);
}

}  // namespace

ImageHolder::ImageHolder(int holder, std::span<const std::uint8_t> jpeg) {
  tjhandle decoder = tjInitDecompress();
  if (decoder == nullptr) Reject(holder, "cannot be decoded: no JPEG decoder");
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  std::string error;
  if (tjDecompressHeader3(decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width,
                          &height, &subsampling, &colourspace) != 0) {
    error = std::string("cannot be decoded: ") + tjGetErrorStr2(decoder);
  } else if (width != kFrameWidth || height != kFrameHeight) {
    error =
        "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, not 512 x 384";
  } else {
    // BGRX bytes are exactly QImage's RGB32 layout on a little-endian machine: no conversion.
    picture_.image = QImage(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    if (tjDecompress2(decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()),
                      picture_.image.bits(), kFrameWidth,
                      static_cast<int>(picture_.image.bytesPerLine()), kFrameHeight, TJPF_BGRX,
                      0) != 0) {
      // Even a warning means a damaged frame here: ours are all complete baseline files.
      error = std::string("cannot be decoded: ") + tjGetErrorStr2(decoder);
    }
  }
  tjDestroy(decoder);
  if (!error.empty()) Reject(holder, error);
}

}  // namespace quillmont
