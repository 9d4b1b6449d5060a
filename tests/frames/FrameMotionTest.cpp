// The frames posed as one mechanism: seated frames differ from their setting's first frame only on
// the cam, a change of setting at rest moves only the control member, lever and crescent, and the
// link tilts with the lever's swing.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/frames/DecodedFrame.h"
#include "tests/frames/FrameMeasures.h"

namespace quillmont::frametest {
namespace {

constexpr int kPositions = 12;
constexpr int kSameLevel = 12;       // the compression may move a pixel this far when nothing moved
constexpr int kMcu = 16;             // a change reaches this far in the compressed picture
constexpr int kCamFromColumn = 360;  // the cam never shows further left

bool IsCamGrey(const Rgb& c) {
  return std::max({c[0], c[1], c[2]}) >= 30 && std::abs(c[0] - c[1]) <= 20 &&
         std::abs(c[1] - c[2]) <= 12;
}

// Where the cam shows in any frame of a setting, widened by the compression's reach.
std::vector<bool> CamZone(int lift) {
  std::vector<bool> cam(512 * 384, false), zone(512 * 384, false);
  for (int p = 0; p < kPositions; ++p) {
    const DecodedFrame& f = CommittedFrame(lift * kPositions + p);
    for (int y = 0; y < f.height; ++y) {
      for (int x = kCamFromColumn; x < f.width; ++x) {
        if (IsCamGrey(f.At(x, y))) cam[static_cast<std::size_t>(y * 512 + x)] = true;
      }
    }
  }
  for (int y = 0; y < 384; ++y) {
    for (int x = 0; x < 512; ++x) {
      if (!cam[static_cast<std::size_t>(y * 512 + x)]) continue;
      for (int dy = -kMcu; dy <= kMcu; ++dy) {
        for (int dx = -kMcu; dx <= kMcu; ++dx) {
          const int u = x + dx, v = y + dy;
          if (u >= 0 && v >= 0 && u < 512 && v < 384)
            zone[static_cast<std::size_t>(v * 512 + u)] = true;
        }
      }
    }
  }
  return zone;
}

class SeatedFrames : public testing::TestWithParam<int> {};

TEST_P(SeatedFrames, MatchPositionZeroEverywhereButOnTheCam) {
  const int lift = GetParam();
  const std::vector<bool> zone = CamZone(lift);
  const DecodedFrame& rest = CommittedFrame(lift * kPositions);
  for (int p = 6; p < kPositions; ++p) {
    const DecodedFrame& f = CommittedFrame(lift * kPositions + p);
    int differing = 0;
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        if (zone[static_cast<std::size_t>(y * 512 + x)]) continue;
        if (MaxChannelDifference(f.At(x, y), rest.At(x, y)) > kSameLevel) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "cam position " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(Committed, SeatedFrames, testing::Range(0, 3),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Lift" + std::to_string(p.param);
                         });

// At rest a change of lift setting moves the control member, the lever and the crescent only: the
// head, its ring and the stem up to the member stay put.
TEST(RestingFrames, LiftSettingLeavesTheValveWhereItIs) {
  constexpr int kValveOnlyColumns = 224;  // left of the member and the compression's reach
  for (int lift = 1; lift < 3; ++lift) {
    const DecodedFrame& a = CommittedFrame(0);
    const DecodedFrame& b = CommittedFrame(lift * kPositions);
    int differing = 0;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < kValveOnlyColumns; ++x) {
        if (MaxChannelDifference(a.At(x, y), b.At(x, y)) > kSameLevel) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "lift setting " << lift;
  }
}

struct LinkCase {
  int lift;
  double riseDeg;  // the link's line at cam position 3, above the horizontal
};
constexpr double kLinkRestRiseDeg = 26;  // in line with the stem
constexpr double kLinkToleranceDeg = 4;
constexpr LinkCase kLinks[] = {{0, 33}, {1, 50}, {2, 55}};

bool IsLinkBlue(int x, int, const Rgb& c) {
  return x >= 250 && c[2] > c[0] + 50 && c[1] > c[0] + 25 && c[2] >= c[1] - 5;
}

class LinkTilt : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkTilt, InLineWithTheStemAtRestAndTiltedAtTheWidestSwing) {
  const LinkCase& want = GetParam();
  const auto rise = [](const Blob& b) {
    // The long axis is the short axis turned a quarter.
    return b.minorRiseDeg > 0 ? b.minorRiseDeg - 90 : b.minorRiseDeg + 90;
  };
  const DecodedFrame& rest = CommittedFrame(want.lift * kPositions);
  const Blob atRest = Select(rest, {0, 0, rest.width - 1, rest.height - 1}, IsLinkBlue);
  if (atRest.count > 60) {  // in setting 2 the lever's arms hide it almost wholly
    EXPECT_NEAR(rise(atRest), kLinkRestRiseDeg, kLinkToleranceDeg);
  }
  const DecodedFrame& swung = CommittedFrame(want.lift * kPositions + 3);
  const Blob link = Select(swung, {0, 0, swung.width - 1, swung.height - 1}, IsLinkBlue);
  ASSERT_GT(link.count, 60) << "the link hardly shows";
  EXPECT_NEAR(rise(link), want.riseDeg, kLinkToleranceDeg);
}

INSTANTIATE_TEST_SUITE_P(Committed, LinkTilt, testing::ValuesIn(kLinks),
                         [](const testing::TestParamInfo<LinkCase>& p) {
                           return "Lift" + std::to_string(p.param.lift);
                         });

}  // namespace
}  // namespace quillmont::frametest
