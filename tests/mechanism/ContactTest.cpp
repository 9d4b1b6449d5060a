// The driving contacts hold in every one of the 36 poses: the link's lower ball sits on the stem's
// end and its upper ball bears on the lever's bridge face, the cam's outline bears on the
// crescent's convex arc, the crescent's pin rides in the lever's slot, each within a stated gap and
// never pressed in, and each touching point lies on the part of the surface that exists. At rest
// the crescent keeps one tilt per setting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "tests/mechanism/Scene.h"
#include "tools/renderer/CamProfile.h"
#include "tools/renderer/Dimensions.h"

namespace quillmont::mechanismtest {
namespace {

using namespace render::dim;
using render::kCamPositions;
using render::kLiftSettings;

constexpr double kGapTolerance = 0.05;  // mm: a fifth of a pixel in the frames
constexpr double kFaceBelow = 4.0;      // the bridge face runs this far below the reach
constexpr double kFaceAbove = 5.0;      // and this far above, up to the arch

struct Contact {
  double gap;         // mm between the surfaces, negative when pressed in
  bool onTheSurface;  // the touching point lies on the part of the surface that exists
};

// The lower ball on the flat end of the stem, inside the collar.
Contact LowerBallOnStemEnd(const render::Poses& p) {
  const render::Vec3 ball = p[render::kLink].Apply({0, 0, 0});
  const render::Vec3 local = p[render::kStem].UnApply(ball);
  return {local.z - kStemEnd - kLinkRadius, std::hypot(local.x, local.y) < kStemRadius};
}

// The upper ball against the bridge's leaning face, in the lever's frame.
Contact UpperBallOnBridge(const render::Poses& p) {
  const render::Vec3 ball = p[render::kLever].UnApply(p[render::kLink].Apply({0, 0, kLinkLength}));
  const double lean = kBridgeFaceLean * render::kDegree;
  const double intoFace = ball.x * std::cos(lean) + (ball.y - kBridgeReach) * std::sin(lean);
  const double along = -ball.x * std::sin(lean) + (ball.y - kBridgeReach) * std::cos(lean);
  const bool onFace = along > -kFaceBelow && along < kFaceAbove &&
                      ball.z > kFrontArm + kArmThickness && ball.z < kBackArm;
  return {-intoFace, onFace};
}

// The cam disc's outline against the crescent's convex arc, in the crescent's frame: the point of
// the outline nearest the arc's centre, found exactly on each straight piece of the outline.
struct CamTouch {
  double gap;            // mm from the arc, negative when the cam reaches inside it
  render::Vec2 fromArc;  // the touching point, from the arc's centre in the crescent's frame
  double fromCamAxis;    // and its distance from the cam's axis
};

CamTouch NearestCamPoint(const render::Poses& p) {
  static const render::Profile outline = render::CamDiscOutline();
  const render::Vec2 centre = kCrescentOuterCentre;
  const auto seen = [&](render::Vec2 q) {
    const render::Vec3 v = p[render::kCrescent].UnApply(p[render::kCam].Apply({q.x, q.y, 0}));
    return render::Vec2{v.x - centre.x, v.y - centre.y};
  };
  CamTouch touch{1e30, {}, 0};
  for (const auto& e : outline.edges) {
    const render::Vec2 a = seen(e.p0), d = seen(e.p1) - a;
    const double t = std::clamp(-(a.x * d.x + a.y * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
    const render::Vec2 q = a + d * t, onCam = e.p0 + (e.p1 - e.p0) * t;
    if (std::hypot(q.x, q.y) - kCrescentOuterRadius < touch.gap) {
      touch = {std::hypot(q.x, q.y) - kCrescentOuterRadius, q, std::hypot(onCam.x, onCam.y)};
    }
  }
  return touch;
}

Contact CamOnCrescent(const render::Poses& p) {
  const CamTouch touch = NearestCamPoint(p);
  const render::Vec2 at = touch.fromArc;
  return {touch.gap, render::dim::OnCrescentArc(std::atan2(at.y, at.x))};
}

// The crescent's pin in the carrier's slot, in the lever's frame: the slot is exactly the pin's
// width, so the pin's centre must lie on the slot's middle line, between its rounded ends.
Contact PinInSlot(const render::Poses& p) {
  const render::Vec3 pin =
      p[render::kLever].UnApply(p[render::kCrescent].Apply({kCrescentPin.x, kCrescentPin.y, 0}));
  const render::Vec2 run = kSlotTo - kSlotFrom;
  const double length = std::hypot(run.x, run.y);
  const render::Vec2 u = run * (1 / length), q{pin.x - kSlotFrom.x, pin.y - kSlotFrom.y};
  const double along = q.x * u.x + q.y * u.y;
  const double across = q.x * u.y - q.y * u.x;
  return {-std::fabs(across), along > -kSlotOverrun && along < length + kSlotOverrun};
}

struct PairCase {
  const char* name;
  Contact (*measure)(const render::Poses&);
};
void PrintTo(const PairCase& pair, std::ostream* out) { *out << pair.name; }

const PairCase kPairs[] = {
    {"LowerBallOnStemEnd", LowerBallOnStemEnd},
    {"UpperBallOnBridge", UpperBallOnBridge},
    {"CamOnCrescent", CamOnCrescent},
    {"PinInSlot", PinInSlot},
};

class DrivingContact : public testing::TestWithParam<PairCase> {};

TEST_P(DrivingContact, HoldsInEveryPose) {
  const PairCase& pair = GetParam();
  for (int lift = 0; lift < kLiftSettings; ++lift) {
    for (int position = 0; position < kCamPositions; ++position) {
      const Contact c = pair.measure(TheScene().mechanism.PosesAt(lift, position));
      EXPECT_LE(std::fabs(c.gap), kGapTolerance)
          << "lift " << lift << " position " << position << ": gap " << c.gap << " mm";
      EXPECT_TRUE(c.onTheSurface) << "lift " << lift << " position " << position;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ValveTrain, DrivingContact, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<PairCase>& p) { return p.param.name; });

// The crescent's turn against the lever, radians, about world z.
double CrescentTurnOnLever(const render::Poses& p) {
  const render::Vec3 x = p[render::kLever].UnRotate(p[render::kCrescent].col[0]);
  return std::atan2(x.y, x.x);
}

class LiftSetting : public testing::TestWithParam<int> {};

// Between pushes the crescent rests on the cam's base circle, so the nose passing elsewhere must
// leave it alone: the seated frames show it where position 0 does. While the nose passes (1 to 5)
// it is the nose that touches the crescent, and it turns the crescent off that rest.
TEST_P(LiftSetting, CrescentRestsOnTheBaseCircleAtOneTiltAndTheNoseTurnsIt) {
  const int lift = GetParam();
  constexpr double kSameTilt = 1e-6;               // rad: the same pose, up to rounding
  constexpr double kPushed = 1 * render::kDegree;  // the smallest push shows as a visible turn
  constexpr double kOnBase = 0.01;  // mm: the base circle is drawn with chords this close to it
  const double rest = CrescentTurnOnLever(TheScene().mechanism.PosesAt(lift, 0));
  for (int position = 0; position < kCamPositions; ++position) {
    const render::Poses poses = TheScene().mechanism.PosesAt(lift, position);
    const double turn = CrescentTurnOnLever(poses);
    const double touchRadius = NearestCamPoint(poses).fromCamAxis;
    if (position >= 1 && position <= 5) {
      EXPECT_GT(std::fabs(turn - rest), kPushed) << "position " << position;
      EXPECT_GT(touchRadius, kBaseRadius + kOnBase) << "position " << position;
    } else {
      EXPECT_NEAR(turn, rest, kSameTilt) << "position " << position;
      EXPECT_NEAR(touchRadius, kBaseRadius, kOnBase) << "position " << position;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Crescent, LiftSetting, testing::Range(0, kLiftSettings),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Lift" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace quillmont::mechanismtest
