#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <span>

#include "animation/Picture.h"
#include "frameformat/FrameDecodeError.h"
#include "frameformat/FrameDecoder.h"

namespace quillmont {

// The window side's picture: a decoded frame, shared by reference with the core.
struct Picture {
  QImage image;
};

// A hidden holder of one decoded frame (Image1 .. Image36): no widget, no events, never shown.
class ImageHolder {
 public:
  // QImage's RGB32, which the viewer draws without a conversion.
  static constexpr PixelOrder kPixelOrder = PixelOrder::Bgrx;
  static constexpr std::size_t kFrameBytes = FrameBytes(kPixelOrder);

  // Decodes `frame`'s JFIF file into memory of its own; throws FrameDecodeError naming the frame
  // and its holder if it is unusable.
  ImageHolder(int frame, std::span<const std::uint8_t> jpeg);
  // The same into `pixels` (kFrameBytes), which the caller keeps for as long as the holder lives.
  ImageHolder(int frame, std::span<const std::uint8_t> jpeg, std::uint8_t* pixels);

  const Picture& picture() const { return picture_; }

 private:
  Picture picture_;
};

}  // namespace quillmont
