/*
 * Decodes a frame's JPEG into pixels the caller owns and returns a packed RGB32 QImage over them
 * that does not own them. The frame is decoded at the density's integer scale, either straight
 * into those pixels or into a temporary image that is then smoothly resampled to the density's
 * exact size. Decoding errors are rethrown with the frame and its holder named. ImageHolder's
 * constructor draws through the same path into an image of its own.
 */
#include "app/framestore/ImageHolder.h"

#include <cstring>
#include <string>

#include "frames/EmbeddedFrames.h"

namespace quillmont {

namespace {

// The row length is widened to qsizetype before the multiplication by 4, and the caller's pixels
// must outlive the image.
QImage Over(std::uint8_t* pixels, int width, int height) {
  // 32-bit rows are packed. The image never writes to them, so Qt never detaches it into a copy.
  return {pixels, width, height, qsizetype{width} * 4, QImage::Format_RGB32};
}

void Decode(int frame, std::span<const std::uint8_t> jpeg, int scale, std::uint8_t* pixels) {
  try {
    FrameDecoder decoder;
    decoder.Decode(jpeg, ImageHolder::kPixelOrder,
                   {pixels, FrameBytes(ImageHolder::kPixelOrder, scale)}, scale);
  } catch (const FrameDecodeError& error) {
    // The message reads "frame N (ImageM) " followed by the decoder's own text.
    throw FrameDecodeError("frame " + std::to_string(frame) + " (Image" +
                           std::to_string(HolderOfFrame(frame)) + ") " + error.what());
  }
}

}  // namespace

QImage DrawFrame(int frame, const FrameDensity& density, std::uint8_t* pixels) {
  return DrawFrame(frame, EncodedFrame(frame, density.scale), density, pixels);
}

QImage DrawFrame(int frame, std::span<const std::uint8_t> jpeg, const FrameDensity& density,
                 std::uint8_t* pixels) {
  QImage image = Over(pixels, density.width, density.height);
  // Resampled densities are decoded at the frame size times scale, then scaled to density.width by
  // density.height.
  if (density.resampled) {
    QImage drawn(kFrameWidth * density.scale, kFrameHeight * density.scale, QImage::Format_RGB32);
    Decode(frame, jpeg, density.scale, drawn.bits());
    // Qt's smooth scaling averages every source pixel under each device pixel: no aliasing.
    const QImage resampled =
        drawn.scaled(density.width, density.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    // The copy goes row by row through constScanLine, so it does not depend on the resampled
    // image's stride, and it leaves `pixels` packed.
    const std::size_t rowBytes = std::size_t{4} * static_cast<std::size_t>(density.width);
    for (int y = 0; y < density.height; ++y) {
      std::memcpy(pixels + rowBytes * static_cast<std::size_t>(y), resampled.constScanLine(y),
                  rowBytes);
    }
  } else {
    // Here the decoder writes straight into `pixels`, with no temporary image.
    Decode(frame, jpeg, density.scale, pixels);
  }
  image.setDevicePixelRatio(density.heldRatio);
  return image;
}

// DrawFrame's non-owning image is dropped, and the ratio is set again on the owning image that is
// kept.
ImageHolder::ImageHolder(int frame, const FrameDensity& density) : ImageHolder(frame) {
  QImage image(density.width, density.height, QImage::Format_RGB32);
  DrawFrame(frame, density, image.bits());
  image.setDevicePixelRatio(density.heldRatio);
  picture_.image = std::move(image);
}

}  // namespace quillmont
