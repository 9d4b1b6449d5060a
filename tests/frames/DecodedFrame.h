#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quillmont::frametest {

using Rgb = std::array<int, 3>;

// One committed frame: its file bytes and its decoded pixels.
struct DecodedFrame {
  std::vector<std::uint8_t> bytes;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3, rows top to bottom

  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// frames/frameNN.jpg as committed (frames/2x/frameNN.jpg at scale 2), decoded as the viewer
// decodes it; throws when the file is missing or is not a usable frame at that scale.
const DecodedFrame& CommittedFrame(int index, int scale = 1);

}  // namespace quillmont::frametest
