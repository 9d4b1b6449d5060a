#include "app/framestore/ImageHolder.h"

#include <string>

namespace quillmont {

namespace {

// Decodes into kFrameBytes at `pixels`; throws FrameDecodeError naming the frame and why.
void Decode(int frame, std::span<const std::uint8_t> jpeg, std::uint8_t* pixels) {
  try {
    FrameDecoder decoder;
    decoder.Decode(jpeg, ImageHolder::kPixelOrder, {pixels, ImageHolder::kFrameBytes});
  } catch (const FrameDecodeError& error) {
    throw FrameDecodeError("frame " + std::to_string(frame) + " (Image" +
                           std::to_string(HolderOfFrame(frame)) + ") " + error.what());
  }
}

}  // namespace

ImageHolder::ImageHolder(int frame, std::span<const std::uint8_t> jpeg) {
  // 32-bit rows are packed.
  picture_.image = QImage(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
  Decode(frame, jpeg, picture_.image.bits());
}

ImageHolder::ImageHolder(int frame, std::span<const std::uint8_t> jpeg, std::uint8_t* pixels) {
  // Over the caller's memory, not owning it; the picture stays read-only from here on, so Qt
  // never detaches it into a copy of its own.
  picture_.image =
      QImage(pixels, kFrameWidth, kFrameHeight, qsizetype{kFrameWidth} * 4, QImage::Format_RGB32);
  Decode(frame, jpeg, pixels);
}

}  // namespace quillmont
