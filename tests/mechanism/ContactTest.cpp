// The driving contacts hold in every one of the 36 poses, on the faces the frames draw: the
// link's lower ball sits on the stem's end and its upper ball bears on the lever's bridge face,
// the cam's disc bears on the crescent, and the crescent's pin rides in the lever's slot touching
// both its walls. Each gap is measured by rays cast at the model's own solids, so a drawn part
// moved off its contact fails here even while the mechanism's numbers still agree with one
// another. At rest the crescent keeps one tilt per setting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/mechanism/Scene.h"
#include "tests/mechanism/Stretches.h"
#include "tools/renderer/CamProfile.h"
#include "tools/renderer/Dimensions.h"

namespace quillmont::mechanismtest {
namespace {

using namespace render::dim;
using render::kCamPositions;
using render::kLiftSettings;
using render::Pose;
using render::Ray;
using render::Vec3;

constexpr double kGapTolerance = 0.05;  // mm: a fifth of a pixel in the frames
constexpr double kFar = std::numeric_limits<double>::infinity();
constexpr Vec3 kWorldZ{0, 0, 1};

// The stretches of a world ray inside a posed part, as its solids draw them, merged and in order.
std::vector<Stretch> Inside(render::PartId id, const render::Poses& poses, const Ray& ray) {
  const Pose& pose = poses[static_cast<std::size_t>(id)];
  const Ray local{pose.UnApply(ray.origin), pose.UnRotate(ray.dir)};
  std::vector<Stretch> all;
  for (const auto& solid : TheScene().model[static_cast<std::size_t>(id)].solids) {
    render::SpanList spans;
    solid->Spans(local, spans);
    for (int i = 0; i < spans.Count(); ++i) all.push_back({spans[i].in.t, spans[i].out.t});
  }
  return Merged(std::move(all));
}

// How far a ray from a vantage point runs from leaving part `from` to entering part `to`:
// negative where the two overlap, infinite where it meets `to` without crossing `from` first.
double GapAlong(render::PartId from, render::PartId to, const render::Poses& poses,
                const Ray& ray) {
  double enter = kFar;
  for (const Stretch& s : Inside(to, poses, ray)) {
    if (s.to > 0) {
      enter = s.from;
      break;
    }
  }
  double leave = -kFar;
  for (const Stretch& s : Inside(from, poses, ray)) {
    if (s.from < enter && s.to >= 0) leave = std::max(leave, s.to);
  }
  return enter == kFar || leave == -kFar ? kFar : enter - leave;
}

// The directions of a fan round `centre`: turned up to `across` either way about `axis` (square
// to the centre) and up to `tilt` either way out of that plane, in steps of `step`; radians.
std::vector<Vec3> Fan(Vec3 centre, Vec3 axis, double across, double tilt, double step) {
  const Vec3 outward = render::Normalize(render::Cross(centre, axis));
  std::vector<Vec3> fan;
  for (double a = -across; a <= across + 1e-12; a += step) {
    for (double b = -tilt; b <= tilt + 1e-12; b += step) {
      fan.push_back(
          (Pose::Rotation(outward, b) * Pose::Rotation(axis, a)).Rotate(render::Normalize(centre)));
    }
  }
  return fan;
}

// The smallest gap from `from` to `to` over a fan of rays from the vantage point. Where the two
// touch, the ray through the touching point leaves one and enters the other there: the gap is 0.
struct Probe {
  double gap;
  Vec3 direction;  // the ray that found it
};

Probe SmallestGap(render::PartId from, render::PartId to, const render::Poses& poses, Vec3 vantage,
                  const std::vector<Vec3>& fan) {
  Probe best{kFar, {}};
  for (const Vec3& d : fan) {
    const double gap = GapAlong(from, to, poses, {vantage, d});
    if (gap < best.gap) best = {gap, d};
  }
  return best;
}

// A direction square to d, which lies near the plane the linkage moves in.
Vec3 Square(Vec3 d) { return render::Normalize(render::Cross(d, kWorldZ)); }

constexpr double kBallCone = 20 * render::kDegree;  // wider than any lean of the face it meets

// The lower ball on the flat end of the stem, inside the collar: rays from its centre toward the
// head.
double LowerBallOnStemEnd(const render::Poses& p) {
  const Vec3 toHead = p[render::kStem].Rotate({0, 0, -1});
  return SmallestGap(render::kLink, render::kStem, p, p[render::kLink].Apply({0, 0, 0}),
                     Fan(toHead, Square(toHead), kBallCone, kBallCone, 1 * render::kDegree))
      .gap;
}

// The upper ball against the bridge's leaning face: rays from its centre round the lever's x,
// toward which the face looks.
double UpperBallOnBridge(const render::Poses& p) {
  const Vec3 toFace = p[render::kLever].Rotate({1, 0, 0});
  return SmallestGap(render::kLink, render::kLever, p, p[render::kLink].Apply({0, 0, kLinkLength}),
                     Fan(toFace, Square(toFace), kBallCone, kBallCone, 1 * render::kDegree))
      .gap;
}

// The cam's disc against the crescent: rays in the crescent's mid plane, all the way round from
// the centre of its convex arc, cross the crescent before they reach the cam.
double CamOnCrescent(const render::Poses& p) {
  const Vec3 vantage = p[render::kCrescent].Apply(
      {kCrescentOuterCentre.x, kCrescentOuterCentre.y, (kCrescentFront + kCrescentBack) / 2});
  return SmallestGap(render::kCrescent, render::kCam, p, vantage,
                     Fan({1, 0, 0}, kWorldZ, render::kPi, 0, 0.1 * render::kDegree))
      .gap;
}

// The crescent's pin in the carrier's slot, which is exactly the pin's width: rays all the way
// round from the pin's centre, at mid depth of the groove, find one wall touching; the other must
// touch straight across from it.
double PinInSlot(const render::Poses& p) {
  const Vec3 vantage =
      p[render::kCrescent].Apply({kCrescentPin.x, kCrescentPin.y, kCarrierBack - kSlotDepth / 2});
  const Probe near = SmallestGap(render::kCrescent, render::kLever, p, vantage,
                                 Fan({1, 0, 0}, kWorldZ, render::kPi, 0, 0.25 * render::kDegree));
  const double across = GapAlong(render::kCrescent, render::kLever, p, {vantage, -near.direction});
  return std::fabs(near.gap) > std::fabs(across) ? near.gap : across;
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

struct PairCase {
  const char* name;
  double (*gap)(const render::Poses&);  // mm between the drawn faces, negative when pressed in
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
      const double gap = pair.gap(TheScene().mechanism.PosesAt(lift, position));
      EXPECT_LE(std::fabs(gap), kGapTolerance)
          << "lift " << lift << " position " << position << ": gap " << gap << " mm";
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
