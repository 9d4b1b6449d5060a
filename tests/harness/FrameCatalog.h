#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "frameformat/RgbImage.h"

namespace quillmont::harness {

// A rectangle of a grab, in its pixels.
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// The 36 frames, decoded from the very bytes the viewer embeds, and the rule that tells which of
// them a grab of the picture box shows.
class FrameCatalog {
 public:
  // The part of a frame that shows: columns 0..507 and rows 0..381, at client pixel (2, 2).
  static constexpr int kVisibleWidth = 508;
  static constexpr int kVisibleHeight = 382;
  // The viewer draws the decoded pixels unscaled on a 24-bit server, so a grab is expected to be
  // exact; two levels per channel leave room for a decoder that rounds its colour conversion
  // differently, far below what tells two frames apart.
  static constexpr int kChannelTolerance = 2;

  static const FrameCatalog& Embedded();

  // The frame whose visible part `grab` (kVisibleWidth x kVisibleHeight) is, within the
  // tolerance at every pixel; nullopt when it is none of them (a frame not yet drawn, a torn grab).
  // `likely` (the frame seen last) is tried first: most grabs show the same frame again. Pixels in
  // `ignore` do not count (where a compositor draws the pointer over the picture).
  std::optional<int> Identify(const RgbImage& grab, std::optional<int> likely = std::nullopt,
                              const std::optional<PixelBox>& ignore = std::nullopt) const;
  // The nearest frame and how far the grab is from it, for failure messages.
  std::string Describe(const RgbImage& grab,
                       const std::optional<PixelBox>& ignore = std::nullopt) const;

 private:
  FrameCatalog();
  int Nearest(const RgbImage& grab, const std::optional<PixelBox>& ignore) const;

  std::array<RgbImage, kFrameCount> frames_;  // visible parts only
};

}  // namespace quillmont::harness
