#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillmont {

// An RGB picture in memory, 8 bits a channel, rows top to bottom and packed: what the renderer
// draws into and what the tools and tests read frames as.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3

  RgbImage() = default;
  RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3, 0) {}
  std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; }
  const std::uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
  }
};

}  // namespace quillmont
