#pragma once

#include <cstdint>
#include <vector>

#include "frameformat/RgbImage.h"

namespace quillmont::tools {

// Encodes a frame as baseline JFIF 1.01, 96 dpi, quality 75, 4:2:0, standard Huffman tables:
// SOI APP0 DQT DQT SOF0 DHT*4 SOS EOI and nothing else. The same pixels always give the same bytes.
std::vector<std::uint8_t> EncodeFrameJpeg(const RgbImage& image);

}  // namespace quillmont::tools
