#pragma once

#include <cstdint>
#include <vector>

namespace quillmont::tools {

// An RGB picture, 8 bits a channel, rows top to bottom.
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

// Encodes a frame as baseline JFIF 1.01, 96 dpi, quality 75, 4:2:0, standard Huffman tables:
// SOI APP0 DQT DQT SOF0 DHT*4 SOS EOI and nothing else. The same pixels always give the same bytes.
std::vector<std::uint8_t> EncodeFrameJpeg(const RgbImage& image);

}  // namespace quillmont::tools
