// The frames posed as one mechanism: seated frames differ from their setting's first frame only on
// the cam, a change of setting at rest moves only the control member, lever and crescent, and the
// link tilts with the lever's swing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "tests/frames/DecodedFrame.h"
#include "tests/frames/FrameMeasures.h"

namespace quillmont::frametest {
namespace {

constexpr int kPositions = kCamPositions;
constexpr int kSameLevel = 12;       // the compression may move a pixel this far when nothing moved
constexpr int kMcu = 16;             // a change reaches this far in the compressed picture
constexpr int kCamFromColumn = 360;  // the cam never shows further left

// Where the cam shows in any frame of a setting, widened by the compression's reach.
std::vector<bool> CamZone(int lift) {
  std::vector<bool> cam(kFrameWidth * kFrameHeight, false), zone(kFrameWidth * kFrameHeight, false);
  for (int p = 0; p < kPositions; ++p) {
    const DecodedFrame& f = CommittedFrame(lift * kPositions + p);
    for (int y = 0; y < f.height; ++y) {
      for (int x = kCamFromColumn; x < f.width; ++x) {
        if (IsCamGrey(x, y, f.At(x, y))) cam[static_cast<std::size_t>(y * kFrameWidth + x)] = true;
      }
    }
  }
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      if (!cam[static_cast<std::size_t>(y * kFrameWidth + x)]) continue;
      for (int dy = -kMcu; dy <= kMcu; ++dy) {
        for (int dx = -kMcu; dx <= kMcu; ++dx) {
          const int u = x + dx, v = y + dy;
          if (u >= 0 && v >= 0 && u < kFrameWidth && v < kFrameHeight)
            zone[static_cast<std::size_t>(v * kFrameWidth + u)] = true;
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
        if (zone[static_cast<std::size_t>(y * kFrameWidth + x)]) continue;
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
  bool seenAtRest;  // in setting 2 the lever's arms hide the resting link almost wholly
  double riseDeg;   // the link's line at cam position 3, above the horizontal
  // How the bridge carries the link's upper end from rest to cam position 3: the distance in
  // pixels (0 where no figure is set) and the direction, degrees above the rightward horizontal.
  double swing;
  double swingDirectionDeg;
};
constexpr double kLinkRestRiseDeg = 26;  // in line with the stem
constexpr double kLinkToleranceDeg = 4;
constexpr double kTipRestX = 377, kTipRestY = 145;  // the link's tip at rest, every setting
constexpr double kTipTolerance = 3;
constexpr double kSwingTolerance = 3;
constexpr double kSwingDirectionToleranceDeg = 15;
constexpr double kBallRadius = 6;  // pixels: the link's end is a ball this big
constexpr int kLinkShows = 60;     // pixels of its blue, enough to read its line
// Setting 0: left and a little down, close to the valve's axis, along which the hinged foot of
// the link carries it. Setting 1: up and to the left, almost square to the valve's axis.
// Setting 2: straight up.
constexpr LinkCase kLinks[] = {
    {0, true, 33, 24, 200}, {1, true, 50, 26, 120}, {2, false, 55, 0, 90}};

bool IsLinkBlue(int x, int, const Rgb& c) {
  return x >= 250 && c[2] > c[0] + 50 && c[1] > c[0] + 25 && c[2] >= c[1] - 5;
}

void PrintTo(const LinkCase& c, std::ostream* out) { *out << "lift " << c.lift; }

class LinkTilt : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkTilt, InLineWithTheStemAtRestAndTiltedAtTheWidestSwing) {
  const LinkCase& want = GetParam();
  const auto rise = [](const Blob& b) {
    // The long axis is the short axis turned a quarter.
    return b.minorRiseDeg > 0 ? b.minorRiseDeg - 90 : b.minorRiseDeg + 90;
  };
  const DecodedFrame& rest = CommittedFrame(want.lift * kPositions);
  const Blob atRest = Select(rest, {0, 0, rest.width - 1, rest.height - 1}, IsLinkBlue);
  if (want.seenAtRest) {
    EXPECT_GT(atRest.count, kLinkShows) << "the link hardly shows at rest";
  }
  if (atRest.count > kLinkShows) {
    EXPECT_NEAR(rise(atRest), kLinkRestRiseDeg, kLinkToleranceDeg);
  }
  const DecodedFrame& swung = CommittedFrame(want.lift * kPositions + 3);
  const Blob link = Select(swung, {0, 0, swung.width - 1, swung.height - 1}, IsLinkBlue);
  ASSERT_GT(link.count, kLinkShows) << "the link hardly shows";
  EXPECT_NEAR(rise(link), want.riseDeg, kLinkToleranceDeg);
}

// The link's upper end, seen where its ball's centre is: the blue pixels farthest along the link's
// own line, moved back along it by the ball's radius, so that the ball's turn as the link tilts
// does not count as a move.
struct Point {
  double x, y;
};
Point LinkUpperBall(const DecodedFrame& f) {
  const Blob link = Select(f, {0, 0, f.width - 1, f.height - 1}, IsLinkBlue);
  const double along = (link.minorRiseDeg + 90) * std::numbers::pi / 180;  // the long axis
  double ux = std::cos(along), uy = -std::sin(along);
  if (ux < 0) {
    ux = -ux;
    uy = -uy;
  }
  double far = -1e30;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (IsLinkBlue(x, y, f.At(x, y))) far = std::max(far, x * ux + y * uy);
    }
  }
  constexpr double kEnd = 1.5;  // pixels at the very end averaged into its place
  const Blob end = Select(f, {0, 0, f.width - 1, f.height - 1}, [&](int x, int y, const Rgb& c) {
    return IsLinkBlue(x, y, c) && x * ux + y * uy > far - kEnd;
  });
  return {end.cx - kBallRadius * ux, end.cy - kBallRadius * uy};
}

TEST_P(LinkTilt, TipRestsInPlaceAndTheBridgeCarriesItAtTheWidestSwing) {
  const LinkCase& want = GetParam();
  const DecodedFrame& rest = CommittedFrame(want.lift * kPositions);
  const Point atRest = LinkUpperBall(rest);
  const double alongX = std::cos(kLinkRestRiseDeg * std::numbers::pi / 180);
  const double alongY = -std::sin(kLinkRestRiseDeg * std::numbers::pi / 180);
  EXPECT_NEAR(atRest.x + kBallRadius * alongX, kTipRestX, kTipTolerance);
  EXPECT_NEAR(atRest.y + kBallRadius * alongY, kTipRestY, kTipTolerance);
  const Point swung = LinkUpperBall(CommittedFrame(want.lift * kPositions + 3));
  const double dx = swung.x - atRest.x, dy = swung.y - atRest.y;
  if (want.swing > 0) {
    EXPECT_NEAR(std::hypot(dx, dy), want.swing, kSwingTolerance);
  }
  double direction = std::atan2(-dy, dx) * 180 / std::numbers::pi;
  if (direction < want.swingDirectionDeg - 180) direction += 360;
  EXPECT_NEAR(direction, want.swingDirectionDeg, kSwingDirectionToleranceDeg)
      << "moved (" << dx << ", " << dy << ")";
}

INSTANTIATE_TEST_SUITE_P(Committed, LinkTilt, testing::ValuesIn(kLinks),
                         [](const testing::TestParamInfo<LinkCase>& p) {
                           return "Lift" + std::to_string(p.param.lift);
                         });

}  // namespace
}  // namespace quillmont::frametest
