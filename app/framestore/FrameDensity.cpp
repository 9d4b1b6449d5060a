/*
 * Chooses the frame set to decode, the held frame size and whether painting scales, from a device
 * pixel ratio.
 */
#include "app/framestore/FrameDensity.h"

#include <cmath>

#include "frameformat/FlipBook.h"

namespace quillmont {

std::size_t FrameDensity::FrameBytes() const {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

FrameDensity DensityFor(double devicePixelRatio) {
  FrameDensity density;
  density.ratio = devicePixelRatio;
  // Ratio 1.5 decodes the 2x set and holds it resampled at 1.5, so paint does not scale; 2.5 holds
  // 2x frames and scales at every paint.
  density.scale = devicePixelRatio > 1 ? 2 : 1;
  const bool between = devicePixelRatio > 1 && devicePixelRatio < 2;
  density.heldRatio = between ? devicePixelRatio : density.scale;
  density.resampled = between;
  density.paintScaled = density.heldRatio != devicePixelRatio;
  // For example, a 512-pixel-wide frame at 1.5 is held 768 wide.
  density.width = static_cast<int>(std::lround(kFrameWidth * density.heldRatio));
  density.height = static_cast<int>(std::lround(kFrameHeight * density.heldRatio));
  return density;
}

}  // namespace quillmont
