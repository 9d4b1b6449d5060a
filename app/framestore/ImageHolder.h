#pragma once

#include <QImage>
#include <cstdint>
#include <span>

#include "animation/Picture.h"
#include "app/framestore/FrameDensity.h"
#include "frameformat/FrameDecodeError.h"
#include "frameformat/FrameDecoder.h"

namespace quillmont {

// The window side's picture: a decoded frame, shared by reference with the core. Its image is the
// frame as held for the window's density; the image's device pixel ratio says which.
struct Picture {
  int frame = 0;
  QImage image;
};

// A hidden holder of one decoded frame (Image1 .. Image36): no widget, no events, never shown.
class ImageHolder {
 public:
  // QImage's RGB32, which the viewer draws without a conversion.
  static constexpr PixelOrder kPixelOrder = PixelOrder::Bgrx;

  ImageHolder() = default;
  // For `frame`, holding nothing until given it.
  explicit ImageHolder(int frame) { picture_.frame = frame; }
  // Holds `frame` as held for `density`, in memory of its own; throws FrameDecodeError naming the
  // frame and its holder if it is unusable.
  ImageHolder(int frame, const FrameDensity& density);

  const Picture& picture() const { return picture_; }
  // From now on the same picture shows `image`, so that references to the picture stay good.
  void Hold(QImage image) { picture_.image = std::move(image); }

 private:
  Picture picture_;
};

// Decodes `frame` for `density` into `pixels` (density.FrameBytes(), rows packed) and returns an
// image over them that does not own them. Throws FrameDecodeError naming the frame and its holder.
QImage DrawFrame(int frame, const FrameDensity& density, std::uint8_t* pixels);
// The same from the JFIF file `jpeg`, drawn at density.scale, in place of the embedded one.
QImage DrawFrame(int frame, std::span<const std::uint8_t> jpeg, const FrameDensity& density,
                 std::uint8_t* pixels);

}  // namespace quillmont
