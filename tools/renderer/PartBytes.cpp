/*
 * Splits each block's measured bytes among the parts by pixel share: it counts each part's pixels
 * inside the block, then adds the block's bytes times each part's fraction to the totals.
 */
#include "tools/renderer/PartBytes.h"

namespace quillmont::render {

namespace {
constexpr int kBlock = 16;
}

PartBytes SharePartBytes(const tools::BlockBytes& blocks, const std::vector<int>& parts,
                         int width) {
  const int height = static_cast<int>(parts.size()) / width;
  PartBytes out{};
  for (int row = 0; row < blocks.rows; ++row) {
    for (int column = 0; column < blocks.columns; ++column) {
      PartBytes pixels{};
      double count = 0;
      // Both loops stop at the image's edge, so a part-filled edge block shares its bytes among
      // the pixels it really holds.
      for (int y = row * kBlock; y < (row + 1) * kBlock && y < height; ++y) {
        for (int x = column * kBlock; x < (column + 1) * kBlock && x < width; ++x) {
          const int id = parts[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)];
          // Background pixels (-1) land in the last slot.
          pixels[static_cast<std::size_t>(id < 0 ? kPartCount : id)] += 1;
          count += 1;
        }
      }
      if (count == 0) continue;
      // For example, 300 bytes with 192 of 256 pixels from the lever gives the lever 225.
      for (std::size_t k = 0; k < out.size(); ++k)
        out[k] += blocks.At(column, row) * pixels[k] / count;
    }
  }
  return out;
}

}  // namespace quillmont::render
