// The link's two driving contacts hold in every one of the 36 poses: its lower ball sits on the
// stem's end and its upper ball bears on the lever's bridge face, each within a stated gap and
// never pressed in, and the ball stays on the face it bears on.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tools/renderer/Camera.h"
#include "tools/renderer/Dimensions.h"
#include "tools/renderer/Mechanism.h"

namespace quillmont::mechanismtest {
namespace {

using namespace render::dim;
using render::kCamPositions;
using render::kLiftSettings;

constexpr double kGapTolerance = 0.05;  // mm: a fifth of a pixel in the frames
constexpr double kFaceBelow = 4.0;      // the bridge face runs this far below the reach
constexpr double kFaceAbove = 5.0;      // and this far above, up to the arch

const render::Mechanism& TheMechanism() {
  static const render::Mechanism mechanism = [] {
    render::Camera c;
    c.Initialize();
    return render::Mechanism(c.ValveAxis(), c.AxisPixelsPerMm());
  }();
  return mechanism;
}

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

struct PairCase {
  const char* name;
  Contact (*measure)(const render::Poses&);
};
void PrintTo(const PairCase& pair, std::ostream* out) { *out << pair.name; }

const PairCase kPairs[] = {
    {"LowerBallOnStemEnd", LowerBallOnStemEnd},
    {"UpperBallOnBridge", UpperBallOnBridge},
};

class DrivingContact : public testing::TestWithParam<PairCase> {};

TEST_P(DrivingContact, HoldsInEveryPose) {
  const PairCase& pair = GetParam();
  for (int lift = 0; lift < kLiftSettings; ++lift) {
    for (int position = 0; position < kCamPositions; ++position) {
      const Contact c = pair.measure(TheMechanism().Pose(lift, position));
      EXPECT_LE(std::fabs(c.gap), kGapTolerance)
          << "lift " << lift << " position " << position << ": gap " << c.gap << " mm";
      EXPECT_TRUE(c.onTheSurface) << "lift " << lift << " position " << position;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Link, DrivingContact, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<PairCase>& p) { return p.param.name; });

}  // namespace
}  // namespace quillmont::mechanismtest
