#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "animation/Picture.h"

namespace quillmont {

// The window side's picture: a decoded frame, shared by reference with the core.
struct Picture {
  QImage image;
};

class FrameDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A hidden holder of one decoded frame (Image1 .. Image36): no widget, no events, never shown.
class ImageHolder {
 public:
  static constexpr int kWidth = 512;
  static constexpr int kHeight = 384;
  static constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 4;

  // Decodes the holder's JFIF frame into memory of its own; throws FrameDecodeError naming the
  // holder if it is unusable.
  ImageHolder(int holder, std::span<const std::uint8_t> jpeg);
  // The same into `pixels` (kFrameBytes), which the caller keeps for as long as the holder lives.
  ImageHolder(int holder, std::span<const std::uint8_t> jpeg, std::uint8_t* pixels);

  const Picture& picture() const { return picture_; }

 private:
  Picture picture_;
};

}  // namespace quillmont
