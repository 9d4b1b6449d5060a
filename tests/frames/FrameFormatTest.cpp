// Every committed frame is one baseline JFIF file of the one header layout the viewer expects,
// and the set stays small: each frame's size within a band, each lift setting's frames near their
// own range, and the 36 together under half a megabyte.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "tests/frames/DecodedFrame.h"

namespace quillmont::frametest {
namespace {

constexpr int kFrames = kFrameCount;
constexpr int kPositions = kCamPositions;

// File sizes in bytes.
constexpr std::size_t kSmallestFrame = 12'900, kLargestFrame = 14'600;
constexpr std::size_t kSetBelow = 500'000;
constexpr std::size_t kSetTotal = 496'116, kSetTotalTolerance = 1'500;
struct SizeRange {
  std::size_t low, high;
};
// Each lift setting's own range. The pictures' content puts the frames near their range, not all
// inside it: setting 0's widest openings a little above, setting 1 a little below, setting 2 up
// to 300 bytes above.
constexpr SizeRange kSettingSizes[3] = {{14'122, 14'570}, {13'809, 14'245}, {12'938, 13'216}};
constexpr std::size_t kSettingSizeReach = 300;

struct Segment {
  std::uint8_t marker;
  std::vector<std::uint8_t> body;  // without the length field
};

// Splits the file into its marker segments up to the scan; the entropy-coded data follows SOS.
std::vector<Segment> HeaderSegments(const std::vector<std::uint8_t>& b, std::size_t& scanStart) {
  std::vector<Segment> out;
  std::size_t i = 2;  // after SOI
  while (i + 4 <= b.size() && b[i] == 0xFF) {
    const std::uint8_t marker = b[i + 1];
    const std::size_t length = static_cast<std::size_t>(b[i + 2] << 8 | b[i + 3]);
    out.push_back({marker,
                   {b.begin() + static_cast<std::ptrdiff_t>(i + 4),
                    b.begin() + static_cast<std::ptrdiff_t>(i + 2 + length)}});
    i += 2 + length;
    if (marker == 0xDA) break;
  }
  scanStart = i;
  return out;
}

class FrameFormat : public testing::TestWithParam<int> {};

TEST_P(FrameFormat, DecodesTo512By384) {
  const DecodedFrame& f = CommittedFrame(GetParam());
  EXPECT_EQ(f.width, 512);
  EXPECT_EQ(f.height, 384);
}

TEST_P(FrameFormat, HasTheOneHeaderLayout) {
  const std::vector<std::uint8_t>& b = CommittedFrame(GetParam()).bytes;
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xD8);  // SOI
  std::size_t scanStart = 0;
  const std::vector<Segment> s = HeaderSegments(b, scanStart);
  const std::vector<std::uint8_t> order = {0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA};
  ASSERT_EQ(s.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(s[i].marker, order[i]) << "segment " << i;

  // APP0: JFIF 1.01, dots per inch, 96 x 96, no thumbnail.
  EXPECT_EQ(s[0].body,
            (std::vector<std::uint8_t>{'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 96, 0, 96, 0, 0}));
  // Two 8-bit quantisation tables, 0 then 1; the luminance table's first row (zigzag positions
  // of the first natural row) is Annex K's example scaled to quality 75.
  ASSERT_EQ(s[1].body.size(), 65u);
  ASSERT_EQ(s[2].body.size(), 65u);
  EXPECT_EQ(s[1].body[0], 0x00);
  EXPECT_EQ(s[2].body[0], 0x01);
  const int zigzagFirstRow[8] = {0, 1, 5, 6, 14, 15, 27, 28};
  const int firstRow[8] = {8, 6, 5, 8, 12, 20, 26, 31};
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(s[1].body[static_cast<std::size_t>(1 + zigzagFirstRow[k])], firstRow[k]);
  // SOF0: 8-bit, 384 lines of 512, Y 2x2 on table 0, Cb and Cr 1x1 on table 1.
  EXPECT_EQ(s[3].body,
            (std::vector<std::uint8_t>{8, 1, 128, 2, 0, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));
  // DHT: DC 0, AC 0, DC 1, AC 1, each the typical table (size fixed by the table's contents).
  const std::uint8_t classes[4] = {0x00, 0x10, 0x01, 0x11};
  const std::size_t sizes[4] = {29, 179, 29, 179};
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(s[static_cast<std::size_t>(4 + k)].body.size(), sizes[k]);
    EXPECT_EQ(s[static_cast<std::size_t>(4 + k)].body[0], classes[k]);
  }
  // SOS: one interleaved scan, Y on tables 0/0, Cb and Cr on 1/1, spectral 0..63, no approximation.
  EXPECT_EQ(s[8].body, (std::vector<std::uint8_t>{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));

  // The scan runs to EOI at the very end, with no restart or other marker inside it.
  ASSERT_GE(b.size(), scanStart + 2);
  EXPECT_EQ(b[b.size() - 2], 0xFF);
  EXPECT_EQ(b[b.size() - 1], 0xD9);
  for (std::size_t i = scanStart; i + 2 < b.size(); ++i) {
    if (b[i] == 0xFF) {
      ASSERT_EQ(b[i + 1], 0x00) << "marker inside the scan at byte " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Committed, FrameFormat, testing::Range(0, kFrames),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Frame" + std::to_string(p.param);
                         });

TEST_P(FrameFormat, SizeWithinTheBand) {
  const std::size_t size = CommittedFrame(GetParam()).bytes.size();
  EXPECT_GE(size, kSmallestFrame);
  EXPECT_LE(size, kLargestFrame);
  const SizeRange& range = kSettingSizes[GetParam() / kPositions];
  EXPECT_GE(size + kSettingSizeReach, range.low);
  EXPECT_LE(size, range.high + kSettingSizeReach);
}

std::size_t SettingBytes(int lift) {
  std::size_t total = 0;
  for (int p = 0; p < kPositions; ++p) total += CommittedFrame(lift * kPositions + p).bytes.size();
  return total;
}

TEST(FrameSet, UnderHalfAMegabyte) {
  const std::size_t total = SettingBytes(0) + SettingBytes(1) + SettingBytes(2);
  EXPECT_LT(total, kSetBelow);
  EXPECT_LE(total, kSetTotal + kSetTotalTolerance);
  EXPECT_GE(total + kSetTotalTolerance, kSetTotal);
}

// Setting 0's frames take the most bytes, setting 2's the fewest.
TEST(FrameSet, LowerSettingsTakeFewerBytes) {
  EXPECT_GT(SettingBytes(0), SettingBytes(1));
  EXPECT_GT(SettingBytes(1), SettingBytes(2));
}

}  // namespace
}  // namespace quillmont::frametest
