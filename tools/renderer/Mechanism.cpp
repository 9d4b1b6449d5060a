#include "tools/renderer/Mechanism.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "tools/renderer/CamProfile.h"
#include "tools/renderer/Dimensions.h"

namespace quillmont::render {

namespace {

using namespace dim;
constexpr Vec3 kWorldZ{0, 0, 1};
constexpr Vec3 kWorldY{0, 1, 0};
constexpr double kCamStep = 30 * kDegree;  // twelve positions make one turn
// The crescent is turned toward the cam from here (turned as in setting 0, plus this), in steps
// small beside any turn that would carry its arc across the nose, until it first touches. No pose
// turns it anywhere near so far.
constexpr double kCrescentTiltFrom = 60 * kDegree;
constexpr double kCrescentTiltStep = 1 * kDegree;
constexpr double kCrescentTiltTo = -120 * kDegree;
constexpr double kLeverSwingLimit = 45 * kDegree;  // the swing never comes near this
constexpr double kLinkTurnStep = 0.5 * kDegree;    // small beside any turn between two roots
constexpr double kQuarterTurn = 90 * kDegree;
// The lever's swing in setting 2, deg by cam position: widest at position 3, where the link then
// rises about 55 deg, and small enough at 4 that the nose, turned on toward 12 o'clock, still
// reaches the crescent.
constexpr std::array<double, kCamPositions> kPassingSwing = {0, 4, 19, 27, 12, 3, 0, 0, 0, 0, 0, 0};

// The root of f between a and b, where f changes sign, by bisection: the same steps every run, so
// a pose is reproducible to the last bit.
double Bisect(const std::function<double(double)>& f, double a, double b) {
  const bool rising = f(b) > f(a);
  for (int i = 0; i < 60; ++i) {
    const double mid = (a + b) / 2;
    ((f(mid) > 0) == rising ? b : a) = mid;
  }
  return (a + b) / 2;
}

// The turn of the link, nearest its resting line, at which f changes sign; stepped outward from
// the resting line so that the nearer root is found before any further one.
double NearestTurn(const std::function<double(double)>& f) {
  if (std::fabs(f(0)) < 1e-12) return 0;
  const auto steps = static_cast<int>(std::lround(kLeverSwingLimit / kLinkTurnStep));
  for (int k = 1; k <= steps; ++k) {
    for (const double sign : {1.0, -1.0}) {
      const double a = sign * (k - 1) * kLinkTurnStep, b = sign * k * kLinkTurnStep;
      if ((f(a) > 0) != (f(b) > 0)) return Bisect(f, a, b);
    }
  }
  return 0;
}

// The link's upper ball keeps its centre on a line along the bridge's face, in the lever's frame.
Vec3 FaceLine() {
  const Vec2 up = BridgeFaceDirection();
  return {up.x, up.y, 0};
}

// The outline's pieces that stand off the base circle: the flanks and the nose.
Profile NoseOnly(Profile outline) {
  constexpr double kOnCircle = 1e-9;  // mm: the base circle's own pieces end on it
  std::erase_if(outline.edges, [](const ProfileEdge& e) {
    return std::max(std::hypot(e.p0.x, e.p0.y), std::hypot(e.p1.x, e.p1.y)) <
           kBaseRadius + kOnCircle;
  });
  return outline;
}

}  // namespace

Mechanism::Mechanism(const Camera& camera)
    : valveAxis_(camera.ValveAxis()),
      axisPixelsPerMm_(camera.AxisPixelsPerMm()),
      linkTipAtRest_(valveAxis_ * kLinkTipAtRest + kWorldY * kLinkRaise),
      noseOutline_(NoseOnly(CamDiscOutline())) {}

double Mechanism::CamTurn(int camPosition) { return -kCamStep * camPosition; }

double Mechanism::ValveOpening(int lift, int camPosition) const {
  return kValveOpening[lift][camPosition] / axisPixelsPerMm_;
}

Pose Mechanism::ControlFrame(int lift) const {
  return Pose::Translation({kControlPivot.x, kControlPivot.y, 0}) *
         Pose::Rotation(kWorldZ, -kControlTilt[static_cast<std::size_t>(lift)] * kDegree);
}

// At rest the boss lies in the member's cradle and the lever points from it at the link's upper
// ball, turned the little that puts the ball's centre on the line along the bridge's face.
Pose Mechanism::LeverAtRest(int lift) const {
  const Vec3 boss = ControlFrame(lift).Apply({kBossInControl.x, kBossInControl.y, 0});
  const Vec3 toTip{linkTipAtRest_.x - boss.x, linkTipAtRest_.y - boss.y, 0};
  const Pose pointing = Pose::Frame(boss, kWorldZ, Cross(toTip, kWorldZ));
  // The line passes kBridgeReach * sin(lean) from the boss; at the ball's distance from the boss it
  // stands this far round from the lever's axis.
  const double lean = kBridgeFaceLean * kDegree;
  const double off = std::acos(kBridgeReach * std::sin(lean) / Length(toTip)) + lean - kQuarterTurn;
  return pointing * Pose::Rotation(kWorldZ, -off);
}

// The link's lower end is hinged in the collar on a pin square to the link and as near the cam
// shaft's direction as that allows, so the link swings in one plane through the valve's axis. The
// valve's axis leans a little out of the lever's plane, so the upper ball slides across the
// bridge's face as the valve opens. Where the link stands turned by angle from its resting line:
Vec3 Mechanism::LinkAlong(double angle) const {
  const Vec3 across = Normalize(Cross(kWorldZ, valveAxis_));
  return valveAxis_ * std::cos(angle) + across * std::sin(angle);
}

// The lever swung about its boss until its bridge, where the link's upper ball rested, stands over
// the ball on the link's hinged swing. In setting 2 the lever lies along the link with its boss
// beside the link's foot, a little above the valve's axis, so the way the cam turns the lever
// carries the ball away from the foot: no swing opens the valve, and none follows from the
// opening. There the lever swings as the nose passes the crescent, by a table that rises and falls
// with the pass, and the ball slides along the bridge's face instead.
Pose Mechanism::LeverMeetingLink(int camPosition, const Pose& rest, Vec3 linkFoot) const {
  const Vec3 boss = rest.offset;
  const double reach = std::hypot(linkTipAtRest_.x - boss.x, linkTipAtRest_.y - boss.y);
  const auto tipAt = [&](double turn) { return linkFoot + LinkAlong(turn) * kLinkLength; };
  const auto excess = [&](double turn) {
    const Vec3 tip = tipAt(turn);
    return std::hypot(tip.x - boss.x, tip.y - boss.y) - reach;
  };
  const auto swung = [&](double angle) { return rest * Pose::Rotation(kWorldZ, angle); };
  if (std::fabs(excess(0)) < 1e-12) return rest;
  const double turn = NearestTurn(excess);
  if (std::fabs(excess(turn)) < 1e-9) {
    // The cam always drives the lever the same way round: counter-clockwise about world z, which
    // takes the bridge toward the valve in setting 0 and straight up in setting 2.
    const Vec3 tip = tipAt(turn);
    const double from = std::atan2(linkTipAtRest_.y - boss.y, linkTipAtRest_.x - boss.x);
    const double to = std::atan2(tip.y - boss.y, tip.x - boss.x);
    const double angle = std::remainder(to - from, 2 * kPi);
    if (angle >= 0 && angle < kLeverSwingLimit) return swung(angle);
  }
  return swung(kPassingSwing[static_cast<std::size_t>(camPosition)] * kDegree);
}

// The upper ball's centre: on the link's hinged swing, one link length from the lower ball, where
// the line along the bridge's face passes over it, nearest its resting place. Where the lever met
// the link it is that point.
Vec3 Mechanism::LinkTip(const Pose& lever, const Pose& rest, Vec3 linkFoot) const {
  const Vec3 contact = rest.UnApply(linkTipAtRest_);
  const Vec3 along = FaceLine();
  const auto offLine = [&](double turn) {
    const Vec3 tip = lever.UnApply(linkFoot + LinkAlong(turn) * kLinkLength) - contact;
    return along.x * tip.y - along.y * tip.x;
  };
  return linkFoot + LinkAlong(NearestTurn(offLine)) * kLinkLength;
}

// The crescent's pin stands where the control member sets it along the carrier's slot; the
// crescent turns on it toward the cam until its convex arc rests on the cam's outline. Coming from
// the side away from the cam, the first touch is the one: the arc on the base circle at rest, on
// the nose while it passes.
Pose Mechanism::CrescentOnPin(int lift, const Pose& lever, const Pose& cam) const {
  const double along = kPinAlongSlot[static_cast<std::size_t>(lift)];
  const Vec3 pin{kSlotFrom.x + (kSlotTo.x - kSlotFrom.x) * along,
                 kSlotFrom.y + (kSlotTo.y - kSlotFrom.y) * along, 0};
  const auto onPin = [&](double tilt) {
    return Pose::Translation(pin) * Pose::Rotation(kWorldZ, tilt) *
           Pose::Translation({-kCrescentPin.x, -kCrescentPin.y, 0});
  };
  // The cam seen from the crescent's own frame, for a trial tilt: the base circle as a true circle,
  // so the crescent rests at one tilt whichever way the cam stands, and the nose by its outline.
  const auto gap = [&](double tilt) {
    const Pose crescent = lever * onPin(tilt);
    const Vec3 axis = crescent.UnApply(cam.offset);
    const double toAxis =
        std::atan2(axis.y - kCrescentOuterCentre.y, axis.x - kCrescentOuterCentre.x);
    double onBase = 1e30;
    if (OnCrescentArc(toAxis)) {
      onBase = std::hypot(axis.x - kCrescentOuterCentre.x, axis.y - kCrescentOuterCentre.y) -
               kCrescentOuterRadius - kBaseRadius;
    }
    Profile seen = noseOutline_;
    for (auto& e : seen.edges) {
      const Vec3 a = crescent.UnApply(cam.Apply({e.p0.x, e.p0.y, 0}));
      const Vec3 b = crescent.UnApply(cam.Apply({e.p1.x, e.p1.y, 0}));
      e.p0 = {a.x, a.y};
      e.p1 = {b.x, b.y};
    }
    return std::min(onBase,
                    ArcClearance(seen, kCrescentOuterCentre, kCrescentOuterRadius, OnCrescentArc));
  };
  // The crescent is drawn as it stands in the world in setting 0; undo the lever's own turn.
  const double leverTurn = std::atan2(lever.col[0].y, lever.col[0].x);
  double clear = kCrescentTiltFrom - leverTurn;
  while (clear > kCrescentTiltTo - leverTurn && gap(clear - kCrescentTiltStep) > 0) {
    clear -= kCrescentTiltStep;
  }
  return onPin(Bisect(gap, clear - kCrescentTiltStep, clear));
}

Poses Mechanism::PosesAt(int lift, int camPosition) const {
  Poses p;
  const double opening = ValveOpening(lift, camPosition);
  const Pose valve = Pose::Frame(valveAxis_ * -opening, valveAxis_, kWorldY);
  p[kHead] = p[kStem] = p[kCollar] = valve;
  p[kSeatRing] = Pose::Frame({0, 0, 0}, valveAxis_, kWorldY);

  p[kControlMember] = ControlFrame(lift);
  const Vec3 linkFoot = valveAxis_ * (kLinkFoot - opening) + kWorldY * kLinkRaise;
  const Pose rest = LeverAtRest(lift);
  p[kLever] = LeverMeetingLink(camPosition, rest, linkFoot);
  const Vec3 linkTip = LinkTip(p[kLever], rest, linkFoot);
  p[kLink] = Pose::Frame(linkFoot, linkTip - linkFoot, kWorldY);

  p[kCam] = Pose::Translation({kCamAxis.x, kCamAxis.y, 0}) *
            Pose::Rotation(kWorldZ, kKeywayAtRest * kDegree + CamTurn(camPosition));
  p[kCrescent] = p[kLever] * CrescentOnPin(lift, p[kLever], p[kCam]);
  return p;
}

}  // namespace quillmont::render
