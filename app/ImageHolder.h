#pragma once

#include <QImage>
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
  // Decodes the holder's JFIF frame; throws FrameDecodeError naming the holder if it is unusable.
  ImageHolder(int holder, std::span<const std::uint8_t> jpeg);

  const Picture& picture() const { return picture_; }

 private:
  Picture picture_;
};

}  // namespace quillmont
