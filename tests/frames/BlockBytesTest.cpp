// The renderer's byte profile reads each block's cost from the file's own coefficients and
// tables. Over a whole frame those costs must account for the scan to the bit: every byte of it
// but the zeros stuffed after 0xFF and the last byte's padding.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "tests/frames/DecodedFrame.h"
#include "tools/jpeg/BlockBytes.h"
#include "tools/jpeg/JpegMarkers.h"

namespace quillmont::frametest {
namespace {

constexpr int kFrames = kFrameCount;

// The entropy-coded scan: from the end of the SOS segment to the EOI marker.
struct Scan {
  std::size_t bytes = 0;
  std::size_t stuffed = 0;  // 0x00 bytes that follow a 0xFF
};

Scan ScanOf(const std::vector<std::uint8_t>& b) {
  const std::size_t i = tools::WalkJpegMarkers(b).scanStart;
  Scan scan;
  scan.bytes = b.size() - 2 - i;
  for (std::size_t k = i; k + 1 < b.size() - 2; ++k) {
    if (b[k] == 0xFF && b[k + 1] == 0x00) ++scan.stuffed;
  }
  return scan;
}

class BlockBytesOf : public testing::TestWithParam<int> {};

TEST_P(BlockBytesOf, CommittedFrameAccountForItsScanToTheBit) {
  const std::vector<std::uint8_t>& file = CommittedFrame(GetParam()).bytes;
  const tools::BlockBytes blocks = tools::MeasureBlockBytes(file);
  EXPECT_EQ(blocks.columns, 32);
  EXPECT_EQ(blocks.rows, 24);
  const double bits = 8 * std::accumulate(blocks.bytes.begin(), blocks.bytes.end(), 0.0);
  const Scan scan = ScanOf(file);
  EXPECT_EQ(static_cast<std::size_t>(std::ceil(bits / 8)), scan.bytes - scan.stuffed);
}

INSTANTIATE_TEST_SUITE_P(Committed, BlockBytesOf, testing::Range(0, kFrames),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Frame" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace quillmont::frametest
