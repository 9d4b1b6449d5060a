// How the frames are held for each device pixel ratio: as drawn at 1 and 2, resampled once to the
// exact device size between them, and scaled at paint only outside them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/framestore/FrameDensity.h"

namespace quillmont {
namespace {

struct DensityCase {
  const char* name;
  double ratio;
  int scale, width, height;
  double heldRatio;
  bool resampled, paintScaled;
};

void PrintTo(const DensityCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
constexpr DensityCase kCases[] = {
    // name          ratio  scale width height held  resampled paintScaled
    {"One",          1.0,   1,    512,  384,   1.0,  false,    false},
    {"OneAndAQuarter", 1.25, 2,   640,  480,   1.25, true,     false},
    {"OneAndAHalf",  1.5,   2,    768,  576,   1.5,  true,     false},
    {"OneAndThreeQuarters", 1.75, 2, 896, 672, 1.75, true,     false},
    {"Two",          2.0,   2,    1024, 768,   2.0,  false,    false},
    {"Three",        3.0,   2,    1024, 768,   2.0,  false,    true},
    {"Half",         0.5,   1,    512,  384,   1.0,  false,    true},
};
// clang-format on

class FrameDensityFor : public testing::TestWithParam<DensityCase> {};

TEST_P(FrameDensityFor, HoldsTheNearestSetAtTheDeviceSize) {
  const DensityCase& c = GetParam();
  const FrameDensity density = DensityFor(c.ratio);
  EXPECT_EQ(density.scale, c.scale);
  EXPECT_EQ(density.width, c.width);
  EXPECT_EQ(density.height, c.height);
  EXPECT_EQ(density.heldRatio, c.heldRatio);
  EXPECT_EQ(density.resampled, c.resampled);
  EXPECT_EQ(density.paintScaled, c.paintScaled);
  EXPECT_EQ(density.FrameBytes(), static_cast<std::size_t>(c.width) * c.height * 4);
}

INSTANTIATE_TEST_SUITE_P(Ratios, FrameDensityFor, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quillmont
