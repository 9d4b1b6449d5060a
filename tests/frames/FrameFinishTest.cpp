// The committed frames' finishes measured against the colours they must show: the control
// member's flat faces in each lift setting, the seat ring's rose copper, the cam's grey sides and
// the grain of the lever's and the crescent's copper. Targets and tolerances are in the tables.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "tests/frames/DecodedFrame.h"
#include "tests/frames/FrameMeasures.h"

namespace quillmont::frametest {
namespace {

constexpr int kFrames = kFrameCount;
constexpr int kPositions = kCamPositions;
constexpr int kColourTolerance = 12;  // per channel

// The control member's faces, by lift setting: each listed colour covers a flat region of at
// least kFaceShows pixels, and no flat region of kFaceIsLarge pixels or more shows another colour.
struct MemberFaces {
  int lift;
  std::vector<Rgb> colours;
};
constexpr int kFaceShows = 150;
constexpr int kFaceIsLarge = 300;
constexpr double kFaceBroad = 8;  // px across its short axis: a face, not a bevel
const MemberFaces kMemberFaces[] = {
    {0, {{159, 138, 57}, {105, 93, 45}, {78, 68, 31}}},
    {1, {{148, 128, 56}, {116, 101, 43}}},
    {2, {{133, 114, 45}, {105, 93, 45}, {102, 89, 37}}},
};
void PrintTo(const MemberFaces& c, std::ostream* out) { *out << "lift " << c.lift; }

// The seat ring: its median colour and its light end, the colour at 99 % by brightness.
constexpr Rect kRingArea = {0, 200, 200, 370};
constexpr Rgb kRingColour = {204, 167, 158};
constexpr Rgb kRingLight = {238, 211, 204};
constexpr double kRingLightShare = 0.99;
// Its brightest pixels reach that light end and stop there: a highlight that burns toward white
// reads as a chrome ring, not rose copper.
constexpr int kRingBrightest = 20;

// The cam's sides: the light end (99 % by brightness) and the shadow end (1 %) of its grey, right
// of everything else that shows grey.
constexpr Rect kCamArea = {380, 0, 511, 383};
constexpr Rgb kCamSideLight = {165, 151, 155};
constexpr Rgb kCamSideShadow = {40, 40, 40};
constexpr double kCamLightShare = 0.99, kCamShadowShare = 0.01;

// The copper: single grains about 25 levels either side of the local mean, the local mean from
// shade to light, and a few grains near white in each setting's frames.
constexpr double kGrainSpread = 25, kGrainSpreadTolerance = 6;
constexpr Rgb kCopperShade = {141, 106, 67};
constexpr Rgb kCopperLight = {192, 145, 91};
constexpr int kNearWhitePerSetting = 6;  // at least, over a setting's frames
constexpr int kNearWhitePerFrame = 20;   // at most: a few grains, not a speckle

std::string Name(int k) { return "Frame" + std::to_string(k); }

// The ring's rose copper: red leading, green and blue close behind; the head's face is greener.
bool IsRose(int, int, const Rgb& c) {
  if (c[0] < 120 || c[0] - c[2] <= 12) return false;
  const double g = double(c[1]) / c[0], b = double(c[2]) / c[0];
  return g > 0.74 && g < 0.93 && b > 0.68 && b < 0.92;
}

class MemberFinish : public testing::TestWithParam<MemberFaces> {};

TEST_P(MemberFinish, FacesInEveryFrame) {
  const MemberFaces& want = GetParam();
  for (int p = 0; p < kPositions; ++p) {
    const std::vector<FlatColour> flats =
        FlatColours(CommittedFrame(want.lift * kPositions + p), IsOliveGold);
    for (const Rgb& colour : want.colours) {
      bool shown = false;
      for (const FlatColour& flat : flats) {
        shown = shown || (flat.count >= kFaceShows &&
                          MaxChannelDifference(flat.mean, colour) <= kColourTolerance);
      }
      EXPECT_TRUE(shown) << "cam position " << p << ": no face of about (" << colour[0] << ", "
                         << colour[1] << ", " << colour[2] << ")";
    }
    for (const FlatColour& flat : flats) {
      if (flat.count < kFaceIsLarge) continue;
      bool listed = false;
      for (const Rgb& colour : want.colours)
        listed = listed || MaxChannelDifference(flat.mean, colour) <= kColourTolerance;
      EXPECT_TRUE(listed) << "cam position " << p << ": a face of (" << flat.mean[0] << ", "
                          << flat.mean[1] << ", " << flat.mean[2] << "), " << flat.count << " px";
    }
  }
}

// Each listed colour shows as a face: one connected region of it, broad as well as large, not
// only thin bevels that add up to a face's worth of pixels.
TEST_P(MemberFinish, EachColourShowsAsOneFace) {
  const MemberFaces& want = GetParam();
  const DecodedFrame& f = CommittedFrame(want.lift * kPositions);
  for (const Rgb& colour : want.colours) {
    const Blob face =
        LargestRegion(f, {0, 0, f.width - 1, f.height - 1}, [&colour](int x, int y, const Rgb& c) {
          return IsOliveGold(x, y, c) && MaxChannelDifference(c, colour) <= kColourTolerance;
        });
    RecordProperty("face_" + std::to_string(colour[0]),
                   std::to_string(face.count) + " px, " + std::to_string(face.minor) + " across");
    EXPECT_GE(face.count, kFaceShows)
        << "(" << colour[0] << ", " << colour[1] << ", " << colour[2] << ")";
    EXPECT_GE(face.minor, kFaceBroad)
        << "(" << colour[0] << ", " << colour[1] << ", " << colour[2] << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Committed, MemberFinish, testing::ValuesIn(kMemberFaces),
                         [](const testing::TestParamInfo<MemberFaces>& p) {
                           return "Lift" + std::to_string(p.param.lift);
                         });

class FrameFinish : public testing::TestWithParam<int> {};

void ExpectColourNear(const Rgb& got, const Rgb& want, const char* what) {
  EXPECT_LE(MaxChannelDifference(got, want), kColourTolerance)
      << what << " (" << got[0] << ", " << got[1] << ", " << got[2] << ")";
}

TEST_P(FrameFinish, SeatRingRoseCopper) {
  const DecodedFrame& f = CommittedFrame(GetParam());
  ExpectColourNear(ColourAtShare(f, kRingArea, IsRose, 0.5), kRingColour, "median");
  ExpectColourNear(ColourAtShare(f, kRingArea, IsRose, kRingLightShare), kRingLight, "light end");
  const Rgb brightest = BrightestMean(f, kRingArea, IsRose, kRingBrightest);
  RecordProperty("ring_brightest", std::to_string(brightest[0]) + "," +
                                       std::to_string(brightest[1]) + "," +
                                       std::to_string(brightest[2]));
  EXPECT_LE(MaxChannelDifference(brightest, kRingLight), kColourTolerance)
      << "brightest (" << brightest[0] << ", " << brightest[1] << ", " << brightest[2] << ")";
}

TEST_P(FrameFinish, CamSidesFromLightToShadow) {
  const DecodedFrame& f = CommittedFrame(GetParam());
  ExpectColourNear(ColourAtShare(f, kCamArea, IsCamGrey, kCamLightShare), kCamSideLight,
                   "light end");
  ExpectColourNear(ColourAtShare(f, kCamArea, IsCamGrey, kCamShadowShare), kCamSideShadow,
                   "shadow end");
}

TEST_P(FrameFinish, CopperGrainAndLocalMean) {
  const GrainMeasure g = MeasureGrain(CommittedFrame(GetParam()));
  ASSERT_GT(g.count, 0);
  EXPECT_NEAR(g.low, -kGrainSpread, kGrainSpreadTolerance);
  EXPECT_NEAR(g.high, kGrainSpread, kGrainSpreadTolerance);
  ExpectColourNear(g.meanShade, kCopperShade, "local mean in shade");
  ExpectColourNear(g.meanLight, kCopperLight, "local mean in the light");
  EXPECT_LE(g.nearWhite, kNearWhitePerFrame);
}

INSTANTIATE_TEST_SUITE_P(Committed, FrameFinish, testing::Range(0, kFrames),
                         [](const testing::TestParamInfo<int>& p) { return Name(p.param); });

class CopperFinish : public testing::TestWithParam<int> {};

TEST_P(CopperFinish, AFewGrainsNearWhiteInEachSetting) {
  int nearWhite = 0;
  for (int p = 0; p < kPositions; ++p)
    nearWhite += MeasureGrain(CommittedFrame(GetParam() * kPositions + p)).nearWhite;
  EXPECT_GE(nearWhite, kNearWhitePerSetting);
}

INSTANTIATE_TEST_SUITE_P(Committed, CopperFinish, testing::Range(0, 3),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Lift" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace quillmont::frametest
