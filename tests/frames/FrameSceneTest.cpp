// The committed frames measured against the scene they must show: the fixed view and framing,
// the head's face, the cam turning 30 degrees clockwise per position, the control member per
// lift setting. Targets and tolerances are in the tables; the tolerances are a few pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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

// Frame-wide targets.
constexpr double kBackgroundShare = 0.71;
constexpr double kBackgroundTolerance = 0.02;
constexpr int kBackgroundLevel = 24;  // the compression's ringing next to edges stays below this
constexpr Rgb kFaceColour = {188, 224, 214};
constexpr int kFaceColourTolerance = 3;  // mean of the face
constexpr int kFacePixelTolerance = 12;  // what counts as a face pixel
constexpr double kFaceMajor = 136, kFaceMinor = 110, kFaceAxisTolerance = 2.5;
constexpr double kFaceCentreX = 89.5, kFaceCentreY = 288.5;  // seated
constexpr double kFaceCentreTolerance = 0.5;
constexpr double kStemRiseDeg = 26, kStemRiseTolerance = 2;

constexpr Rgb kCamFaceColour = {106, 100, 100};
constexpr int kCamFaceColourTolerance = 3;
constexpr double kCamFaceCentreX = 483, kCamFaceCentreY = 212, kCamFaceCentreTolerance = 4;
constexpr double kCamFaceRightmost = 507;
constexpr double kCamFaceWidth = 50, kCamFaceHeight = 110, kCamFaceSizeTolerance = 4;
constexpr double kCamFaceLeanDeg = 9;  // the cam axis falls 9 degrees to the right
constexpr double kCamFaceReach = 4;    // how far out of place the face may still be found
constexpr double kNotchTolerance = 7;  // an even 30-degree turn fits the notch points this well
constexpr double kRadPerDeg = 3.14159265358979323846 / 180;

// How far the valve stands open, pixels along its axis toward the lower left, by lift setting and
// cam position; the head's face centre moves by (-0.897, 0.442) per pixel of it.
constexpr double kOpening[3][kPositions] = {
    {0.0, 2.0, 20.7, 23.4, 14.7, 1.4, 0, 0, 0, 0, 0, 0},
    {0.0, 0.8, 8.2, 11.8, 9.3, 0.9, 0, 0, 0, 0, 0, 0},
    {0.0, 0.3, 1.5, 2.1, 2.1, 0.2, 0, 0, 0, 0, 0, 0},
};
constexpr double kOpeningDx = -0.897, kOpeningDy = 0.442;

struct NotchCase {
  int position;
  double x, y;  // visible centre of the keyway's notch in the shaft's end face
};
constexpr NotchCase kNotches[kPositions] = {
    {0, 500, 186}, {1, 504, 206}, {2, 501, 226}, {3, 494, 244}, {4, 484, 253},  {5, 474, 256},
    {6, 466, 244}, {7, 462, 231}, {8, 464, 211}, {9, 466, 185}, {10, 482, 182}, {11, 492, 180},
};

struct ControlCase {
  int lift;
  int topRow;      // first row the member reaches
  double leanDeg;  // its block's long axis, right of vertical
  // A stretch of the edge between the block's lit left face and its front face, which runs along
  // the block's long axis and which nothing passes in front of, and a red level between the two
  // faces' colours.
  int edgeFirstRow;
  int edgeLastRow;
  int edgeFromColumn;
  int litLevel;
};
constexpr int kTopRowTolerance = 3;
constexpr double kLeanToleranceDeg = 2;
constexpr ControlCase kControl[3] = {
    {0, 19, 9, 24, 72, 230, 131},
    {1, 20, 25, 32, 64, 230, 131},
    {2, 38, 41, 52, 76, 230, 120},
};

std::string Name(int k) { return "Frame" + std::to_string(k); }

class EveryFrame : public testing::TestWithParam<int> {};

TEST_P(EveryFrame, BackgroundCoversAbout71Percent) {
  EXPECT_NEAR(BackgroundShare(CommittedFrame(GetParam()), kBackgroundLevel), kBackgroundShare,
              kBackgroundTolerance);
}

TEST_P(EveryFrame, HeadFaceIsTheUniformEllipseWhereTheOpeningPutsIt) {
  const double opening = kOpening[GetParam() / kPositions][GetParam() % kPositions];
  const double wantX = kFaceCentreX + kOpeningDx * opening,
               wantY = kFaceCentreY + kOpeningDy * opening;
  // The face is read as the region around its centre, apart from the stem's highlight behind it.
  const Blob face =
      FloodHalfRim(CommittedFrame(GetParam()), static_cast<int>(wantX), static_cast<int>(wantY),
                   [](int, int, const Rgb& c) {
                     return MaxChannelDifference(c, kFaceColour) <= kFacePixelTolerance;
                   });
  ASSERT_GT(face.count, 1000);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(face.mean[k], kFaceColour[static_cast<std::size_t>(k)], kFaceColourTolerance);
  EXPECT_NEAR(face.major, kFaceMajor, kFaceAxisTolerance);
  EXPECT_NEAR(face.minor, kFaceMinor, kFaceAxisTolerance);
  EXPECT_NEAR(face.minorRiseDeg, kStemRiseDeg, kStemRiseTolerance) << "short axis along the stem";
  EXPECT_NEAR(face.cx, wantX, kFaceCentreTolerance) << "opening " << opening << " px";
  EXPECT_NEAR(face.cy, wantY, kFaceCentreTolerance) << "opening " << opening << " px";
}

// Inside the end face's outline: an ellipse of the given half-axes about a centre, its long axis
// leaning right like the cam axis' fall (grow < 0 shrinks it).
const double kCamFaceLeanCos = std::cos(kCamFaceLeanDeg * kRadPerDeg);
const double kCamFaceLeanSin = std::sin(kCamFaceLeanDeg * kRadPerDeg);
bool InsideEndFace(int x, int y, double cx, double cy, double grow) {
  const double c = kCamFaceLeanCos, s = kCamFaceLeanSin;
  const double dx = x - cx, dy = y - cy;
  const double u = (dx * c + dy * s) / (kCamFaceWidth / 2 + grow);
  const double v = (-dx * s + dy * c) / (kCamFaceHeight / 2 + grow);
  return u * u + v * v <= 1;
}

bool IsCamFace(const Rgb& c) { return MaxChannelDifference(c, kCamFaceColour) <= 8; }

// The end face's outline at one lift setting: the pixels that show the face's colour, near where
// the face belongs, in most of the setting's twelve frames. The notch, moving round the rim, bites
// into each frame's face somewhere else, and the cam disc's face (the same colour) shows past the
// rim in a frame or two, so neither shapes the outline.
Blob MeasureEndFaceOutline(int lift) {
  std::vector<int> votes(kFrameWidth * kFrameHeight, 0);
  for (int p = 0; p < kPositions; ++p) {
    const DecodedFrame& f = CommittedFrame(lift * kPositions + p);
    for (int y = 0; y < f.height; ++y) {
      for (int x = 0; x < f.width; ++x) {
        if (InsideEndFace(x, y, kCamFaceCentreX, kCamFaceCentreY, kCamFaceReach) &&
            IsCamFace(f.At(x, y))) {
          ++votes[static_cast<std::size_t>(y * kFrameWidth + x)];
        }
      }
    }
  }
  return Select(CommittedFrame(lift * kPositions), {0, 0, kFrameWidth - 1, kFrameHeight - 1},
                [&](int x, int y, const Rgb&) {
                  return votes[static_cast<std::size_t>(y * kFrameWidth + x)] > kPositions / 2;
                });
}

// Measured once per lift setting: each measure votes over twelve whole frames, and every frame's
// notch test reads its setting's outline.
const Blob& EndFaceOutline(int lift) {
  static std::map<int, Blob> cache;
  if (auto it = cache.find(lift); it != cache.end()) return it->second;
  return cache.emplace(lift, MeasureEndFaceOutline(lift)).first->second;
}

TEST_P(EveryFrame, CamEndFaceColourAndKeywayNotch) {
  const DecodedFrame& f = CommittedFrame(GetParam());
  const Blob face = Flood(
      f, static_cast<int>(kCamFaceCentreX), static_cast<int>(kCamFaceCentreY),
      [&](int x, int y, const Rgb& c) {
        return InsideEndFace(x, y, kCamFaceCentreX, kCamFaceCentreY, kCamFaceReach) && IsCamFace(c);
      });
  ASSERT_GT(face.count, 1500) << "no end face at (483, 212)";
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(face.mean[k], kCamFaceColour[static_cast<std::size_t>(k)], kCamFaceColourTolerance);

  // The notch: pixels inside the face's outline that are not its colour, leaving out the rim's
  // anti-aliased ring (a pixel counts only when its eight neighbours are not face colour either).
  const Blob& outline = EndFaceOutline(GetParam() / kPositions);
  const double cx = (outline.left + outline.right) / 2.0, cy = (outline.top + outline.bottom) / 2.0;
  const auto notchPixel = [&](int x, int y, const Rgb&) {
    if (!InsideEndFace(x, y, cx, cy, -2)) return false;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (IsCamFace(
                f.At(std::clamp(x + dx, 0, f.width - 1), std::clamp(y + dy, 0, f.height - 1))))
          return false;
      }
    }
    return true;
  };
  const Blob notch =
      Select(f, {outline.left, outline.top, outline.right, outline.bottom}, notchPixel);
  const NotchCase& want = kNotches[GetParam() % kPositions];
  ASSERT_GT(notch.count, 50) << "no keyway notch";
  EXPECT_NEAR(notch.cx, want.x, kNotchTolerance);
  EXPECT_NEAR(notch.cy, want.y, kNotchTolerance);
}

INSTANTIATE_TEST_SUITE_P(Committed, EveryFrame, testing::Range(0, kFrames),
                         [](const testing::TestParamInfo<int>& p) { return Name(p.param); });

class LiftSetting : public testing::TestWithParam<ControlCase> {};

TEST_P(LiftSetting, ControlMemberTopRowAndLeanInEveryFrame) {
  const ControlCase& want = GetParam();
  for (int p = 0; p < kPositions; ++p) {
    const DecodedFrame& f = CommittedFrame(want.lift * kPositions + p);
    // A row counts once a few pixels of it show the member, so compression noise cannot.
    int top = -1;
    for (int y = 0; y < f.height && top < 0; ++y) {
      int hits = 0;
      for (int x = 0; x < f.width; ++x) hits += IsOliveGold(x, y, f.At(x, y)) ? 1 : 0;
      if (hits >= 3) top = y;
    }
    EXPECT_NEAR(top, want.topRow, kTopRowTolerance) << "cam position " << p;
    // The front face's first pixel after a few of the lit face's, row by row.
    const auto frontAfterLit = [&f, lit = want.litLevel](int x, int y, const Rgb& c) {
      if (!IsOliveGold(x, y, c) || c[0] >= lit || x < 3) return false;
      for (int k = 1; k <= 3; ++k) {
        const Rgb left = f.At(x - k, y);
        if (!IsOliveGold(x - k, y, left) || left[0] < lit) return false;
      }
      return true;
    };
    EXPECT_NEAR(
        LeftEdgeLeanDeg(f, want.edgeFirstRow, want.edgeLastRow, want.edgeFromColumn, frontAfterLit),
        want.leanDeg, kLeanToleranceDeg)
        << "cam position " << p;
  }
}

TEST_P(LiftSetting, CamEndFaceOutline) {
  const Blob& outline = EndFaceOutline(GetParam().lift);
  EXPECT_NEAR((outline.left + outline.right) / 2.0, kCamFaceCentreX, kCamFaceCentreTolerance);
  EXPECT_NEAR((outline.top + outline.bottom) / 2.0, kCamFaceCentreY, kCamFaceCentreTolerance);
  EXPECT_NEAR(outline.right - outline.left + 1, kCamFaceWidth, kCamFaceSizeTolerance);
  EXPECT_NEAR(outline.bottom - outline.top + 1, kCamFaceHeight, kCamFaceSizeTolerance);
  EXPECT_NEAR(outline.right, kCamFaceRightmost, kCamFaceSizeTolerance);
}

// The lever's and the crescent's copper and nothing else's: not the control member's olive, and
// with the copper's share of blue, more than the member's shadowed grooves and less than the seat
// ring's rose.
bool IsLeverCopper(int x, int y, const Rgb& c) {
  return IsCopper(x, y, c) && !IsOliveGold(x, y, c) && 10 * c[2] >= 3 * c[0] &&
         100 * c[2] < 66 * c[0];
}

// Where the parts stand in frame 0: the box of the regions of each part's colour, edges held
// within a few pixels.
struct SpanCase {
  const char* name;
  bool (*colour)(int, int, const Rgb&);
  Rect span;
};
constexpr int kSpanTolerance = 6;
constexpr int kSpanRegionPixels = 20;  // smaller regions of the colour are compression tints
const SpanCase kSpans[] = {
    {"ControlMember", IsOliveGold, {286, 19, 400, 279}},
    {"LeverAndCrescent", IsLeverCopper, {305, 89, 431, 271}},
};
void PrintTo(const SpanCase& c, std::ostream* out) { *out << c.name; }

class FrameZeroSpan : public testing::TestWithParam<SpanCase> {};

TEST_P(FrameZeroSpan, CoversItsPlaceInTheScene) {
  const DecodedFrame& f = CommittedFrame(0);
  const Blob part =
      SelectRegions(f, {0, 0, f.width - 1, f.height - 1}, GetParam().colour, kSpanRegionPixels);
  const Rect& want = GetParam().span;
  EXPECT_NEAR(part.left, want.left, kSpanTolerance);
  EXPECT_NEAR(part.top, want.top, kSpanTolerance);
  EXPECT_NEAR(part.right, want.right, kSpanTolerance);
  EXPECT_NEAR(part.bottom, want.bottom, kSpanTolerance);
}

INSTANTIATE_TEST_SUITE_P(Committed, FrameZeroSpan, testing::ValuesIn(kSpans),
                         [](const testing::TestParamInfo<SpanCase>& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(Committed, LiftSetting, testing::ValuesIn(kControl),
                         [](const testing::TestParamInfo<ControlCase>& p) {
                           return "Lift" + std::to_string(p.param.lift);
                         });

class CamPosition : public testing::TestWithParam<int> {};

// A change of lift setting must never make the cam jump.
TEST_P(CamPosition, SameCamAtEveryLiftSetting) {
  const Rect shaftEnd{440, 140, 511, 290};
  const DecodedFrame& base = CommittedFrame(GetParam());
  for (int lift = 1; lift < 3; ++lift) {
    const DecodedFrame& other = CommittedFrame(lift * kPositions + GetParam());
    double total = 0;
    int n = 0;
    for (int y = shaftEnd.top; y <= shaftEnd.bottom; ++y) {
      for (int x = shaftEnd.left; x <= shaftEnd.right; ++x) {
        total += MaxChannelDifference(base.At(x, y), other.At(x, y));
        ++n;
      }
    }
    EXPECT_LT(total / n, 1.0) << "lift setting " << lift;
  }
}

INSTANTIATE_TEST_SUITE_P(Committed, CamPosition, testing::Range(0, kPositions),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Position" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace quillmont::frametest
