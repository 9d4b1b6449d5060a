#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "frameformat/RgbImage.h"
#include "tests/harness/PixelBox.h"

namespace quillmont::harness {

// The 36 frames as the viewer holds them at one density, drawn from the very bytes it embeds by its
// own frame store, and the rule that tells which of them a grab of the picture box shows.
class FrameCatalog {
 public:
  // The part of a frame that shows, in the window's pixels: columns 0..507 and rows 0..381, at
  // client pixel (2, 2).
  static constexpr int kVisibleWidth = 508;
  static constexpr int kVisibleHeight = 382;
  // The viewer draws the held pixels unscaled on a 24-bit server, so a grab is expected to be
  // exact; two levels per channel leave room for a decoder that rounds its colour conversion
  // differently, far below what tells two frames apart.
  static constexpr int kChannelTolerance = 2;

  // The frames as held at 1 device pixel a pixel.
  static const FrameCatalog& Embedded() { return AtDensity(1); }
  // As held at `density` device pixels a pixel: the 2x set at 2, the 2x set resampled between 1
  // and 2.
  static const FrameCatalog& AtDensity(double density);

  double density() const { return density_; }
  // The visible part's size in device pixels.
  int visibleWidth() const { return visibleWidth_; }
  int visibleHeight() const { return visibleHeight_; }

  // The frame whose visible part `grab` (visibleWidth() x visibleHeight()) is, within the
  // tolerance at every pixel; nullopt when it is none of them (a frame not yet drawn, a torn grab).
  // `likely` (the frame seen last) is tried first: most grabs show the same frame again. Pixels in
  // `ignore` do not count (where a compositor draws the pointer over the picture).
  std::optional<int> Identify(const RgbImage& grab, std::optional<int> likely = std::nullopt,
                              const std::optional<PixelBox>& ignore = std::nullopt) const;
  // The first frame whose pixels in `box` (device pixels of the visible part) `patch` is, within
  // the tolerance at every pixel; nullopt when it is none of them. Where several frames look alike
  // in the box, any of them tells that a frame is shown. A driver that reads only a small patch
  // keeps its own load on the display server small.
  std::optional<int> IdentifyPatch(const RgbImage& patch, const PixelBox& box,
                                   std::optional<int> likely = std::nullopt) const;
  // The nearest frame and how far the grab is from it, for failure messages.
  std::string Describe(const RgbImage& grab,
                       const std::optional<PixelBox>& ignore = std::nullopt) const;

 private:
  explicit FrameCatalog(double density);
  int Nearest(const RgbImage& grab, const std::optional<PixelBox>& ignore) const;

  double density_;
  int visibleWidth_;
  int visibleHeight_;
  std::array<RgbImage, kFrameCount> frames_;  // visible parts only
};

}  // namespace quillmont::harness
