#include "tools/renderer/Mechanism.h"

#include <cmath>

#include "tools/renderer/CamProfile.h"
#include "tools/renderer/Dimensions.h"

namespace quillmont::render {

namespace {

using namespace dim;
constexpr Vec3 kWorldZ{0, 0, 1};
constexpr Vec3 kWorldY{0, 1, 0};
constexpr double kCamStep = 30 * kDegree;  // twelve positions make one turn
constexpr double kCrescentTiltLimit = 40 * kDegree;  // further would lift it off the heel

}  // namespace

Mechanism::Mechanism(Vec3 valveAxis) : valveAxis_(valveAxis), camOutline_(CamDiscOutline()) {}

double Mechanism::CamTurn(int camPosition) { return -kCamStep * camPosition; }

Pose Mechanism::ControlFrame(int lift) const {
  // The notched disc's centre stands where the link's tip rests, on the valve axis.
  const Vec3 tip = valveAxis_ * (kStemEnd + kLinkLength);
  return Pose::Translation({tip.x, tip.y, 0}) *
         Pose::Rotation(kWorldZ, -kControlTilt[static_cast<std::size_t>(lift)] * kDegree);
}

// The crescent tilts on the lever's heel until its convex arc rests on the cam's outline.
Pose Mechanism::CrescentOnHeel(const render::Pose& lever, const render::Pose& cam) const {
  constexpr Vec3 heel{kHeelPivot.x, kHeelPivot.y, 0};
  const auto gap = [&](double tilt) {
    const render::Pose onHeel = render::Pose::RotationAbout(heel, kWorldZ, tilt);
    const Vec3 centre = cam.UnApply(lever.Apply(onHeel.Apply({kCrescentOuterCentre.x, kCrescentOuterCentre.y, 0})));
    return DistanceToOutline(camOutline_, {centre.x, centre.y}) - kCrescentOuterRadius;
  };
  // Bisection: the same steps every run, so the pose is reproducible to the last bit.
  double lo = -kCrescentTiltLimit, hi = kCrescentTiltLimit;
  const bool rising = gap(hi) > gap(lo);
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    ((gap(mid) > 0) == rising ? hi : lo) = mid;
  }
  return render::Pose::RotationAbout(heel, kWorldZ, (lo + hi) / 2);
}

Poses Mechanism::Pose(int lift, int camPosition) const {
  Poses p;
  const render::Pose valve = render::Pose::Frame({0, 0, 0}, valveAxis_, kWorldY);
  p[kHead] = p[kStem] = p[kCollar] = valve;
  p[kSeatRing] = valve;
  p[kLink] = render::Pose::Frame(valveAxis_ * kStemEnd, valveAxis_, kWorldY);

  const render::Pose control = ControlFrame(lift);
  p[kControlMember] = control;
  // The boss lies in the member's cradle and the lever points from it at the member's centre,
  // where the bridge meets the link's tip.
  const Vec2 boss = kBossInControl;
  const double toCentre = std::atan2(-boss.y, -boss.x) - 90 * kDegree;
  p[kLever] = control * render::Pose::Translation({boss.x, boss.y, 0}) *
              render::Pose::Rotation(kWorldZ, toCentre);
  p[kCam] = render::Pose::Translation({kCamAxis.x, kCamAxis.y, 0}) *
            render::Pose::Rotation(kWorldZ, kKeywayAtRest * kDegree + CamTurn(camPosition));
  p[kCrescent] = p[kLever] * CrescentOnHeel(p[kLever], p[kCam]);
  return p;
}

}  // namespace quillmont::render
