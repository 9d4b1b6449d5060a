#include "tools/renderer/Model.h"

#include <cmath>
#include <utility>

#include "tools/renderer/Box.h"
#include "tools/renderer/CamProfile.h"
#include "tools/renderer/ControlMemberSolids.h"
#include "tools/renderer/Cylinder.h"
#include "tools/renderer/Difference.h"
#include "tools/renderer/Dimensions.h"
#include "tools/renderer/Posed.h"
#include "tools/renderer/Prism.h"
#include "tools/renderer/Sphere.h"

namespace quillmont::render {

namespace {

using namespace dim;
constexpr int kArcSegments = 48;       // per half turn: finer than a pixel at these sizes
constexpr double kArmHalfWidth = 2.0;  // across the arm, each side of the lever's axis

// Finishes, tuned until the decoded frames show the wanted colours.
//                                red    green  blue  ambient diffuse specular shine grain glint
constexpr Finish kValveFace{214.0, 255.0, 244.0, 0.36, 0.64, 0.0, 1.0, 0.0, 0.0};
constexpr Finish kValveSide{150.0, 176.0, 170.0, 0.50, 0.35, 0.0, 1.0, 0.0, 0.0};
constexpr Finish kStemFinish{150.0, 176.0, 170.0, 0.72, 0.50, 75.0, 20.0, 0.0, 0.0};
constexpr Finish kCollarTaupe{193.0, 174.0, 135.0, 0.36, 0.64, 20.0, 8.0, 0.0, 0.0};
constexpr Finish kCollarRim{205.0, 190.0, 160.0, 0.50, 0.50, 0.0, 1.0, 0.0, 0.0};
constexpr Finish kLinkBlue{125.0, 200.0, 230.0, 0.66, 0.40, 60.0, 20.0, 0.0, 0.0};
constexpr Finish kOliveGold{156.0, 136.0, 57.0, 0.50, 0.56, 0.0, 1.0, 0.0, 0.0};
constexpr Finish kLeverCopper{238.0, 178.0, 112.0, 0.60, 0.24, 3.0, 12.0, 33.5, 210.0};
constexpr Finish kCrescentCopper{252.0, 197.0, 127.0, 0.60, 0.24, 3.0, 12.0, 33.5, 210.0};
constexpr Finish kRoseCopper{211.0, 173.0, 165.0, 0.58, 0.45, 78.0, 15.0, 0.0, 0.0};
// The ring's round side: a highlight that spreads at its top, so its lit part reaches the rose
// copper's light end over a patch, not at a few pixels.
constexpr Finish kRoseSide{208.0, 169.0, 158.0, 0.57, 0.45, 84.0, 15.0, 0.0, 0.0, 0.25};
// The crescent's copper is a shade lighter and yellower than the lever's, so where the two cross
// the eye can tell which is which. The ring's highlight is broad and stops short of white: it reads
// as rose copper in the light, not as chrome.
constexpr Finish kCamFace{177.0, 167.0, 167.0, 0.60, 0.40, 0.0, 1.0, 0.0, 0.0};
constexpr Finish kCamSide{156.0, 143.0, 147.0, 0.25, 0.76, 7.0, 10.0, 0.0, 0.0};
constexpr Finish kKeyway{100.0, 92.0, 95.0, 0.30, 0.40, 0.0, 1.0, 0.0, 0.0};  // in shadow

template <typename T, typename... Args>
std::unique_ptr<Solid> Make(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}

std::unique_ptr<Solid> Tube(double outer, double inner, double z0, double z1,
                            Surface side = Surface::kSide, Surface rim = Surface::kSide) {
  std::vector<std::unique_ptr<Solid>> bore;
  bore.push_back(Make<Cylinder>(inner, z0 - 1, z1 + 1, side, rim));
  return std::make_unique<Difference>(Make<Cylinder>(outer, z0, z1, side, rim), std::move(bore));
}

// One arm of the lever's fork: round about the boss at its foot, up to where the arch springs.
Profile ArmOutline() {
  Profile p;
  p.MoveTo({kArmHalfWidth, 0})
      .LineTo({kArmHalfWidth, kArchSpring})
      .LineTo({-kArmHalfWidth, kArchSpring})
      .LineTo({-kArmHalfWidth, 0})
      .Arc({0, 0}, kPi, kArcSegments / 2);
  return p;
}

// The arch: a half ring across the fork from the top of one arm to the top of the other, over
// the link's upper end.
std::unique_ptr<Solid> Arch() {
  const double outer = (kBackArm + kArmThickness - kFrontArm) / 2;
  const Vec3 centre{0, kArchSpring, kFrontArm + outer};
  const Pose across = Pose::Frame(centre, {1, 0, 0}, {0, 1, 0});
  std::vector<std::unique_ptr<Solid>> cut;
  cut.push_back(Make<Posed>(
      across, Make<Cylinder>(outer - kArmThickness, -kArmHalfWidth - 1, kArmHalfWidth + 1)));
  cut.push_back(Make<Box>(Vec3{-kArmHalfWidth - 1, kArchSpring - outer - 1, kFrontArm - 1},
                          Vec3{kArmHalfWidth + 1, kArchSpring, kBackArm + kArmThickness + 1}));
  return std::make_unique<Difference>(
      Make<Posed>(across, Make<Cylinder>(outer, -kArmHalfWidth, kArmHalfWidth)), std::move(cut));
}

// The crescent's carrier on the front arm: a plate round a straight slot, a groove in the plate's
// face in which the crescent's pin rides. The slot is exactly the pin's width, so the pin bears on
// its sides wherever the control member sets it.
Profile CarrierOutline(double halfWidth) {
  const Vec2 run = kSlotTo - kSlotFrom;
  const Vec2 u = run * (1 / std::hypot(run.x, run.y)), n{-u.y, u.x};
  const Vec2 low = kSlotFrom - u * kSlotOverrun, high = kSlotTo + u * kSlotOverrun;
  Profile p;
  p.MoveTo(low + n * halfWidth)
      .Arc(low, kPi, kArcSegments / 2)
      .LineTo(high - n * halfWidth)
      .Arc(high, kPi, kArcSegments / 2);
  return p;
}

// The strut from the front arm's top up to the carrier's plate, along the plate's side that faces
// the arm, clear of the slot.
Profile CarrierStrutOutline() {
  constexpr double kStrutLow = 19.0, kStrutHigh = 25.0;  // where it leaves the arm
  constexpr double kStrutLength = 4.0;                   // along the plate
  const Vec2 run = kSlotTo - kSlotFrom;
  const Vec2 u = run * (1 / std::hypot(run.x, run.y)), n{-u.y, u.x};
  const Vec2 end = kSlotTo + u * kSlotOverrun + n * (kPinRadius + kCarrierWall);
  Profile p;
  p.MoveTo({0, kStrutLow}).LineTo(end - u * kStrutLength).LineTo(end).LineTo({0, kStrutHigh});
  return p;
}

// The bridge face: a tongue hanging from the arch's crown, whose face the link's upper ball
// touches. The ball's centre keeps to a line through (0, reach) along the face; the face stands
// one ball radius beyond it.
Profile TongueOutline(double reach) {
  const Vec2 along = BridgeFaceDirection();
  const Vec2 onFace = Vec2{0, reach} + Vec2{along.y, -along.x} * kLinkRadius;
  const auto faceAt = [&](double y) {
    return Vec2{onFace.x + along.x * (y - onFace.y) / along.y, y};
  };
  const double top = kArchSpring + (kBackArm + kArmThickness - kFrontArm) / 2;  // into the crown
  Profile p;
  p.MoveTo(faceAt(reach - kTongueBelow))
      .LineTo({kArmHalfWidth, reach - kTongueBelow})
      .LineTo({kArmHalfWidth, top})
      .LineTo(faceAt(top));
  return p;
}

// The crescent: its outer arc on the cam, its inner arc set off toward the horns. Three teeth
// stand in from the inner arc at the upper end, where the nose never reaches.
Profile CrescentOutline() {
  const Vec2 outer = kCrescentOuterCentre, inner = kCrescentInnerCentre;
  const double from = kCrescentArcFrom * kDegree, to = kCrescentArcTo * kDegree;
  constexpr double kToothDepth = 1.8;
  constexpr double kToothWidth = 10.0 * kDegree;  // of the inner arc: 1.6 mm
  constexpr double kToothPitch = 20.0 * kDegree;
  constexpr double kFirstTooth = 8.0 * kDegree;  // from the upper end
  const auto innerAngle = [&](Vec2 onOuter) {
    return std::atan2(onOuter.y - inner.y, onOuter.x - inner.x);
  };
  const Vec2 topEnd = outer + Polar(kCrescentOuterRadius, to);
  const Vec2 lowEnd = outer + Polar(kCrescentOuterRadius, from);
  const double upper = innerAngle(topEnd);
  double lower = innerAngle(lowEnd);
  while (lower > upper) lower -= 2 * kPi;
  Profile p;
  p.MoveTo(lowEnd).Arc(outer, to - from, 2 * kArcSegments);
  // Back along the inner arc, clockwise, with the teeth standing in from it.
  p.LineTo(inner + Polar(kCrescentInnerRadius, upper));
  double at = upper;
  for (int k = 0; k < 3; ++k) {
    const double start = upper - kFirstTooth - k * kToothPitch;
    p.Arc(inner, start - at, 2)
        .LineTo(inner + Polar(kCrescentInnerRadius - kToothDepth, start))
        .Arc(inner, -kToothWidth, 2)
        .LineTo(inner + Polar(kCrescentInnerRadius, start - kToothWidth));
    at = start - kToothWidth;
  }
  p.Arc(inner, lower - at, kArcSegments).LineTo(lowEnd);
  return p;
}

void Finalise(Part& part) {
  for (const auto& solid : part.solids) {
    const Bounds b = solid->LocalBounds();
    part.bounds.Add(b.lo);
    part.bounds.Add(b.hi);
  }
}

}  // namespace

Model BuildModel() {
  Model m;
  const double reach = kBridgeReach;

  // Valve parts, in the valve's frame: z along its axis from the head's face toward the collar.
  m[kHead].name = "head";
  m[kHead].finishes = {kValveSide, kValveFace};
  m[kHead].solids.push_back(
      Make<Cylinder>(kHeadRadius, 0.0, kHeadThickness, Surface::kSide, Surface::kEndFace));

  m[kSeatRing].name = "seat ring";
  m[kSeatRing].finishes = {kRoseSide, kRoseCopper};
  m[kSeatRing].solids.push_back(Tube(kSeatOuter, kSeatInner, kSeatFront, kSeatBack));

  m[kStem].name = "stem";
  m[kStem].finishes = {kStemFinish, kStemFinish};
  m[kStem].solids.push_back(Make<Cylinder>(kStemRadius, kHeadThickness, kStemEnd));

  m[kCollar].name = "collar";
  m[kCollar].finishes = {kCollarTaupe, kCollarRim};
  m[kCollar].solids.push_back(
      Tube(kCollarOuter, kCollarBore, kCollarStart, kCollarEnd, Surface::kSide, Surface::kEndFace));

  // The link in its own frame: z from its lower ball's centre to its upper one's.
  m[kLink].name = "link";
  m[kLink].finishes = {kLinkBlue, kLinkBlue};
  m[kLink].solids.push_back(Make<Cylinder>(kLinkRadius, 0.0, kLinkLength));
  m[kLink].solids.push_back(Make<Sphere>(kLinkRadius, 0.0));
  m[kLink].solids.push_back(Make<Sphere>(kLinkRadius, kLinkLength));

  m[kControlMember].name = "control member";
  m[kControlMember].finishes = {kOliveGold, kOliveGold};
  m[kControlMember].solids = ControlMemberSolids();

  m[kLever].name = "lever";
  m[kLever].finishes = {kLeverCopper, kLeverCopper};
  m[kLever].solids.push_back(Make<Cylinder>(kBossRadius, kBossFront, kFrontArm + kArmThickness));
  m[kLever].solids.push_back(Make<Cylinder>(kBossRadius, kBackArm, kBossBack));
  m[kLever].solids.push_back(Make<Prism>(ArmOutline(), kFrontArm, kFrontArm + kArmThickness));
  m[kLever].solids.push_back(Make<Prism>(ArmOutline(), kBackArm, kBackArm + kArmThickness));
  m[kLever].solids.push_back(Arch());
  m[kLever].solids.push_back(Make<Prism>(TongueOutline(reach), kTongueFront, kTongueBack));
  {
    std::vector<std::unique_ptr<Solid>> slot;
    slot.push_back(
        Make<Prism>(CarrierOutline(kPinRadius), kCarrierBack - kSlotDepth, kCarrierBack + 1));
    m[kLever].solids.push_back(std::make_unique<Difference>(
        Make<Prism>(CarrierOutline(kPinRadius + kCarrierWall), kFrontArm, kCarrierBack),
        std::move(slot)));
  }
  m[kLever].solids.push_back(Make<Prism>(CarrierStrutOutline(), kFrontArm, kCarrierBack));

  m[kCrescent].name = "crescent";
  m[kCrescent].finishes = {kCrescentCopper, kCrescentCopper};
  m[kCrescent].solids.push_back(Make<Prism>(CrescentOutline(), kCrescentFront, kCrescentBack));
  m[kCrescent].solids.push_back(Make<Prism>(Profile().Circle(kCrescentPin, kPinLug, kArcSegments),
                                            kCrescentFront, kCrescentBack));
  // Its pin, through the crescent's lower horn and the carrier's slot behind it.
  m[kCrescent].solids.push_back(
      Make<Prism>(Profile().Circle(kCrescentPin, kPinRadius, kArcSegments),
                  kCarrierBack - kSlotDepth, kCrescentBack + kPinHead));

  // The cam in its own frame: z along the shaft, the keyway toward +x, the nose toward -x.
  m[kCam].name = "cam";
  m[kCam].finishes = {kCamSide, kCamFace, kKeyway};
  {
    std::vector<std::unique_ptr<Solid>> keyway;
    keyway.push_back(Make<Box>(Vec3{kKeywayInner, -kKeywayWidth / 2, kShaftEnd - kKeywayDepth},
                               Vec3{kShaftRadius + 1, kKeywayWidth / 2, kShaftEnd + 1},
                               Surface::kKeyway));
    m[kCam].solids.push_back(
        std::make_unique<Difference>(Make<Cylinder>(kShaftRadius, kCamDiscFrontZ - 1, kShaftEnd,
                                                    Surface::kSide, Surface::kEndFace),
                                     std::move(keyway)));
    m[kCam].solids.push_back(Make<Prism>(CamDiscOutline(), kCamDiscBackZ, kCamDiscFrontZ,
                                         Surface::kSide, Surface::kEndFace));
  }

  for (auto& part : m) Finalise(part);
  return m;
}

}  // namespace quillmont::render
