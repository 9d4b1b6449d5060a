#pragma once

#include <cstdint>
#include <vector>

namespace quillmont::tools {

// What each 16 x 16 block (one 4:2:0 MCU) of a baseline JPEG costs in its entropy-coded scan:
// the Huffman code and extra bits of its four luminance and two chrominance blocks, counted from
// the file's own coefficients and tables. The stuffed zero after each 0xFF byte and the padding
// at the scan's end belong to no block, so the blocks add up to a little less than the scan.
struct BlockBytes {
  int columns = 0;            // blocks across
  int rows = 0;               // blocks down
  std::vector<double> bytes;  // row by row

  double At(int column, int row) const {
    return bytes[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
};

// Throws when the file is not a baseline 4:2:0 JPEG with Huffman tables of its own.
BlockBytes MeasureBlockBytes(const std::vector<std::uint8_t>& jpeg);

}  // namespace quillmont::tools
