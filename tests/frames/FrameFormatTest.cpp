// Every committed frame, at either density, is one baseline JFIF file of the one header layout the
// viewer expects, and the sets stay small: each 1x frame's size within a band, each lift setting's
// frames near their own range, the 36 together under half a megabyte, and the 2x set within its
// budget.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "tests/frames/DecodedFrame.h"
#include "tools/jpeg/JpegMarkers.h"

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

struct Drawn {
  int scale;
  int frame;
};

class FrameFormat : public testing::TestWithParam<Drawn> {};

TEST_P(FrameFormat, DecodesToItsSize) {
  const DecodedFrame& f = CommittedFrame(GetParam().frame, GetParam().scale);
  EXPECT_EQ(f.width, 512 * GetParam().scale);
  EXPECT_EQ(f.height, 384 * GetParam().scale);
}

TEST_P(FrameFormat, HasTheOneHeaderLayout) {
  const int scale = GetParam().scale;
  const std::vector<std::uint8_t>& b = CommittedFrame(GetParam().frame, scale).bytes;
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xD8);  // SOI
  const tools::JpegHeader header = tools::WalkJpegMarkers(b);
  const std::vector<tools::JpegSegment>& s = header.segments;
  const std::size_t scanStart = header.scanStart;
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
  // SOF0: 8-bit, 384 lines of 512 at 1x (768 of 1024 at 2x), Y 2x2 on table 0, Cb and Cr 1x1 on
  // table 1.
  const auto lines = static_cast<std::uint8_t>(384 * scale >> 8);
  const auto linesLow = static_cast<std::uint8_t>(384 * scale & 0xFF);
  const auto samples = static_cast<std::uint8_t>(512 * scale >> 8);
  EXPECT_EQ(s[3].body, (std::vector<std::uint8_t>{8, lines, linesLow, samples, 0, 3, 1, 0x22, 0, 2,
                                                  0x11, 1, 3, 0x11, 1}));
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

std::vector<Drawn> EveryFrameAtEveryScale() {
  std::vector<Drawn> all;
  for (const int scale : kFrameScales) {
    for (int k = 0; k < kFrames; ++k) all.push_back({scale, k});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Committed, FrameFormat, testing::ValuesIn(EveryFrameAtEveryScale()),
                         [](const testing::TestParamInfo<Drawn>& p) {
                           return "Frame" + std::to_string(p.param.frame) + "At" +
                                  std::to_string(p.param.scale) + "x";
                         });

class OneXFrame : public testing::TestWithParam<int> {};

TEST_P(OneXFrame, SizeWithinTheBand) {
  const std::size_t size = CommittedFrame(GetParam()).bytes.size();
  EXPECT_GE(size, kSmallestFrame);
  EXPECT_LE(size, kLargestFrame);
  const SizeRange& range = kSettingSizes[GetParam() / kPositions];
  EXPECT_GE(size + kSettingSizeReach, range.low);
  EXPECT_LE(size, range.high + kSettingSizeReach);
}

INSTANTIATE_TEST_SUITE_P(Committed, OneXFrame, testing::Range(0, kFrames),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Frame" + std::to_string(p.param);
                         });

std::size_t SettingBytes(int lift, int scale = 1) {
  std::size_t total = 0;
  for (int p = 0; p < kPositions; ++p)
    total += CommittedFrame(lift * kPositions + p, scale).bytes.size();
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

// The 2x set rides in the program beside the 1x one. It has four times the pixels, but the black
// background and the flat faces cost little more at twice the density: what grows is the parts'
// edges and the copper's grain, so it takes under three times the 1x set's bytes. The budget
// holds it there, a little above what it takes now, so that a finish or an edge that costs far
// more when drawn finer shows here.
constexpr std::size_t kTwoXSetBudget = 1'400'000;

TEST(FrameSet, TwoXSetWithinItsBudget) {
  std::size_t total = 0;
  for (int lift = 0; lift < kLiftSettings; ++lift) {
    std::size_t low = SIZE_MAX, high = 0;
    for (int p = 0; p < kPositions; ++p) {
      const std::size_t size = CommittedFrame(lift * kPositions + p, 2).bytes.size();
      low = std::min(low, size);
      high = std::max(high, size);
    }
    total += SettingBytes(lift, 2);
    const std::string range = std::to_string(low) + ".." + std::to_string(high);
    RecordProperty("lift" + std::to_string(lift) + "_bytes", range);
    std::printf("2x lift setting %d: %s bytes a frame\n", lift, range.c_str());
  }
  RecordProperty("total_bytes", std::to_string(total));
  std::printf("2x set: %zu bytes\n", total);
  EXPECT_LE(total, kTwoXSetBudget);
}

}  // namespace
}  // namespace quillmont::frametest
