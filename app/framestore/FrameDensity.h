#pragma once

#include <cstddef>

namespace quillmont {

// How the frames are held for a window's device pixel ratio. The frames come drawn at 1 and at 2
// device pixels per pixel. At those ratios a frame is held as drawn. Between them the 2x frame is
// resampled once, when it is decoded, to the exact device size, so that a tick only copies it.
// Elsewhere (below 1, above 2) the nearest set is held and scaled smoothly as it is painted.
struct FrameDensity {
  double ratio = 1;  // the window's device pixel ratio this is for
  int scale = 1;     // the frame set decoded: 1 (512 x 384) or 2 (1024 x 768)
  int width = 0;     // each held frame's size, device pixels
  int height = 0;
  double heldRatio = 1;      // device pixels per pixel of the held frames
  bool resampled = false;    // held at another size than drawn
  bool paintScaled = false;  // scaled at every paint: the held frames' ratio is not the window's

  std::size_t FrameBytes() const;  // of one held frame, 4 bytes a pixel
};

FrameDensity DensityFor(double devicePixelRatio);

}  // namespace quillmont
