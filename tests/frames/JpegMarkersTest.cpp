// The marker walker the frame tests read the files' layout with: on a small hand-made header it
// finds each segment's body and the scan's start, and a file it cannot walk is refused rather than
// read past its end.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/jpeg/JpegMarkers.h"

namespace quillmont::frametest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// SOI, an APP0 with a three-byte body, an SOS with a one-byte body, two scan bytes, EOI.
const Bytes kSmallFile = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x05, 'a',  'b',  'c',
                          0xFF, 0xDA, 0x00, 0x03, 0x07, 0x12, 0x34, 0xFF, 0xD9};

TEST(JpegMarkers, FindsEachSegmentAndTheScan) {
  const tools::JpegHeader header = tools::WalkJpegMarkers(kSmallFile);
  ASSERT_EQ(header.segments.size(), 2u);
  EXPECT_EQ(header.segments[0].marker, 0xE0);
  EXPECT_EQ(header.segments[0].body, (Bytes{'a', 'b', 'c'}));
  EXPECT_EQ(header.segments[1].marker, 0xDA);
  EXPECT_EQ(header.segments[1].body, (Bytes{0x07}));
  EXPECT_EQ(header.scanStart, 14u);  // the first scan byte, 0x12
}

struct Unwalkable {
  const char* name;
  Bytes bytes;
};

const Unwalkable kUnwalkable[] = {
    {"Empty", {}},
    {"NoStartOfImage", {0xFF, 0xE0, 0x00, 0x02}},
    {"SegmentPastTheEnd", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'a'}},
    {"LengthBelowItsOwnSize", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 'a'}},
};

class UnwalkableFile : public testing::TestWithParam<Unwalkable> {};

TEST_P(UnwalkableFile, IsRefused) {
  EXPECT_THROW(tools::WalkJpegMarkers(GetParam().bytes), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(JpegMarkers, UnwalkableFile, testing::ValuesIn(kUnwalkable),
                         [](const testing::TestParamInfo<Unwalkable>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace quillmont::frametest
