#include "tools/renderer/Model.h"

#include <cmath>
#include <utility>

#include "tools/renderer/Box.h"
#include "tools/renderer/CamProfile.h"
#include "tools/renderer/Cylinder.h"
#include "tools/renderer/Difference.h"
#include "tools/renderer/Dimensions.h"
#include "tools/renderer/Prism.h"
#include "tools/renderer/Sphere.h"

namespace quillmont::render {

namespace {

using namespace dim;
constexpr int kArcSegments = 48;      // per half turn: finer than a pixel at these sizes
constexpr double kArchSpring = 8;     // the fork's arched top springs this far above the link's tip
constexpr double kArchClearance = 5;  // the arch clears the link's top by this much at any tilt

// Finishes, tuned until the decoded frames show the wanted colours.
//                                red    green  blue  ambient diffuse specular shine grain
constexpr Finish kValveFace{214.0, 255.0, 244.0, 0.36, 0.64, 0.0, 1.0, 0.0};
constexpr Finish kValveSide{150.0, 176.0, 170.0, 0.50, 0.35, 0.0, 1.0, 0.0};
constexpr Finish kStemFinish{150.0, 176.0, 170.0, 0.72, 0.50, 75.0, 20.0, 0.0};
constexpr Finish kCollarTaupe{193.0, 174.0, 135.0, 0.36, 0.64, 20.0, 8.0, 0.0};
constexpr Finish kCollarRim{205.0, 190.0, 160.0, 0.50, 0.50, 0.0, 1.0, 0.0};
constexpr Finish kLinkBlue{125.0, 200.0, 230.0, 0.66, 0.40, 60.0, 20.0, 0.0};
constexpr Finish kOliveGold{156.0, 136.0, 62.0, 0.50, 0.56, 0.0, 1.0, 0.0};
constexpr Finish kCopper{235.0, 177.0, 112.0, 0.60, 0.20, 15.0, 12.0, 26.0};
constexpr Finish kRoseCopper{255.0, 225.0, 218.0, 0.60, 0.45, 20.0, 10.0, 20.0};
constexpr Finish kCamFace{177.0, 167.0, 167.0, 0.60, 0.40, 0.0, 1.0, 0.0};
constexpr Finish kCamSide{175.0, 160.0, 165.0, 0.22, 0.78, 25.0, 10.0, 0.0};

template <typename T, typename... Args>
std::unique_ptr<Solid> Make(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}

std::unique_ptr<Solid> Tube(double outer, double inner, double z0, double z1, int side = 0,
                            int rim = 0) {
  std::vector<std::unique_ptr<Solid>> bore;
  bore.push_back(Make<Cylinder>(inner, z0 - 1, z1 + 1, side, rim));
  return std::make_unique<Difference>(Make<Cylinder>(outer, z0, z1, side, rim), std::move(bore));
}

// The control member's block: upright in its own frame, a bevelled head overhanging to the right,
// a cradle for the lever's boss at its foot.
Profile BlockOutline() {
  const Vec2 boss = kBossInControl;
  const double cradle = kBossRadius + 0.2;
  Profile p;
  p.MoveTo({-12, -38.9})
      .LineTo({7.5, -38.9})
      .LineTo({7.5, 17.5})
      .LineTo({19.5, 17.5})
      .LineTo({19.5, 21})
      .LineTo({16, 24.5})
      .LineTo({-8, 22.5})
      .LineTo({-6.5, 20.5})
      .LineTo({-6.5, -20})
      .LineTo({-12, -23})
      .LineTo({-12, boss.y + cradle})
      .LineTo({boss.x, boss.y + cradle})
      .Arc(boss, -kPi, kArcSegments)
      .LineTo({-12, boss.y - cradle});
  return p;
}

// A circular disc with rectangular notches in its rim.
Profile NotchedDiscOutline() {
  constexpr int kNotches = 6;
  constexpr double kNotchHalfWidth = 1.6;
  constexpr double kNotchDepth = 2.5;
  const double half = std::asin(kNotchHalfWidth / kDiscRadius);
  Profile p;
  for (int k = 0; k < kNotches; ++k) {
    const double centre = 2 * kPi * k / kNotches + kPi / kNotches;
    const Vec2 dir = Polar(1, centre), side{-dir.y, dir.x};
    const double inner = kDiscRadius - kNotchDepth;
    const Vec2 a = dir * (kDiscRadius * std::cos(half)) - side * kNotchHalfWidth;
    if (k == 0) p.MoveTo(Polar(kDiscRadius, centre - 2 * kPi / kNotches + half));
    p.Arc({0, 0}, 2 * kPi / kNotches - 2 * half, kArcSegments / 4)
        .LineTo(a + (dir * (inner - kDiscRadius * std::cos(half))))
        .LineTo(dir * inner + side * kNotchHalfWidth)
        .LineTo(dir * (kDiscRadius * std::cos(half)) + side * kNotchHalfWidth);
  }
  return p;
}

// One arm of the lever's fork: round at the boss and at the top.
Profile ArmOutline(double reach) {
  Profile p;
  p.MoveTo({6, 0}).LineTo({4, 6});
  p.LineTo({4, reach + kArchSpring})
      .Arc({0, reach + kArchSpring}, kPi, kArcSegments / 2)
      .LineTo({-4, 6})
      .LineTo({-6, 0})
      .Arc({0, 0}, kPi, kArcSegments / 2);
  return p;
}

// The crescent's carrier on the front arm: a plate round a straight slot in which the crescent's
// pin rides, with a web back to the arm. The slot is exactly the pin's width, so the pin bears on
// its sides wherever the control member sets it.
Profile CarrierOutline() {
  const Vec2 run = kSlotTo - kSlotFrom;
  const double length = std::hypot(run.x, run.y);
  const Vec2 u = run * (1 / length), n{-u.y, u.x};  // n points back toward the arm
  const Vec2 low = kSlotFrom - u * kSlotOverrun, high = kSlotTo + u * kSlotOverrun;
  const double plate = kPinRadius + kCarrierWall;
  constexpr double kWebX = 2.0;     // inside the arm, which is 4 either side of its axis
  constexpr double kWebTop = 30.0;  // below the arch
  Profile p;
  p.MoveTo(low - n * plate)
      .LineTo(high - n * plate)
      .Arc(high, kPi, kArcSegments / 2)
      .LineTo({kWebX, kWebTop})
      .LineTo({kWebX, low.y})
      .LineTo(low + n * plate)
      .Arc(low, kPi, kArcSegments / 2);
  p.MoveTo(high - n * kPinRadius)
      .LineTo(low - n * kPinRadius)
      .Arc(low, -kPi, kArcSegments / 2)
      .LineTo(high + n * kPinRadius)
      .Arc(high, -kPi, kArcSegments / 2);
  return p;
}

// The bridge: an arch over the link between the arms' tops, closed on the far side by a face
// that the link's upper ball touches. The ball's centre keeps to a line through (0, reach) along
// the face; the face stands one ball radius beyond it.
Profile BridgeOutline(double reach) {
  const Vec2 along = BridgeFaceDirection();
  const Vec2 onFace = Vec2{0, reach} + Vec2{along.y, -along.x} * kLinkRadius;
  const auto faceAt = [&](double y) {
    return Vec2{onFace.x + along.x * (y - onFace.y) / along.y, y};
  };
  Profile p;
  p.MoveTo(faceAt(reach - 4))
      .LineTo({4, reach - 4})
      .LineTo({4, reach + kArchSpring})
      .Arc({0, reach + kArchSpring}, kPi, kArcSegments / 2)
      .LineTo({-4, reach + kArchClearance})
      .LineTo(faceAt(reach + kArchClearance));
  return p;
}

// The crescent, in its own frame: its convex side on the cam, three teeth on its upper end.
Profile CrescentOutline() {
  const Vec2 outerCentre = kCrescentOuterCentre;
  const double outerRadius = kCrescentOuterRadius;
  const Vec2 innerCentre = kCrescentInnerCentre;
  const double innerRadius = kCrescentInnerRadius;
  const double top = kCrescentTop, bottom = kCrescentBottom;
  const auto innerX = [&](double y) {
    return innerCentre.x +
           std::sqrt(innerRadius * innerRadius - (y - innerCentre.y) * (y - innerCentre.y));
  };
  const Vec2 lowOuter = outerCentre + Polar(outerRadius, CrescentArcAngle(bottom));
  const double topInnerX = innerX(top);
  const Vec2 topInner{topInnerX, top};
  Profile p;
  p.MoveTo(lowOuter).Arc(outerCentre, CrescentArcAngle(top) - CrescentArcAngle(bottom),
                         kArcSegments);
  // The teeth stand back from the outer corner, which comes close to the cam's shaft end.
  constexpr double kToothHeight = 2.0, kToothWidth = 1.5;
  for (double x :
       {outerCentre.x +
            std::sqrt(outerRadius * outerRadius - (top - outerCentre.y) * (top - outerCentre.y)) -
            2.5,
        topInnerX + 5.5, topInnerX + 3.0}) {
    p.LineTo({x, top})
        .LineTo({x, top + kToothHeight})
        .LineTo({x - kToothWidth, top + kToothHeight})
        .LineTo({x - kToothWidth, top});
  }
  const auto innerAngle = [&](double y) {
    return std::atan2(y - innerCentre.y, innerX(y) - innerCentre.x);
  };
  p.LineTo(topInner).Arc(innerCentre, innerAngle(bottom) - innerAngle(top), kArcSegments);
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
  m[kHead].solids.push_back(Make<Cylinder>(kHeadRadius, 0.0, kHeadThickness, 0, 1));

  m[kSeatRing].name = "seat ring";
  m[kSeatRing].finishes = {kRoseCopper, kRoseCopper};
  m[kSeatRing].solids.push_back(Tube(kSeatOuter, kSeatInner, kSeatFront, kSeatBack));

  m[kStem].name = "stem";
  m[kStem].finishes = {kStemFinish, kStemFinish};
  m[kStem].solids.push_back(Make<Cylinder>(kStemRadius, kHeadThickness, kStemEnd));

  m[kCollar].name = "collar";
  m[kCollar].finishes = {kCollarTaupe, kCollarRim};
  m[kCollar].solids.push_back(Tube(kCollarOuter, kCollarBore, kCollarStart, kCollarEnd, 0, 1));

  // The link in its own frame: z from its lower ball's centre to its upper one's.
  m[kLink].name = "link";
  m[kLink].finishes = {kLinkBlue, kLinkBlue};
  m[kLink].solids.push_back(Make<Cylinder>(kLinkRadius, 0.0, kLinkLength));
  m[kLink].solids.push_back(Make<Sphere>(kLinkRadius, 0.0));
  m[kLink].solids.push_back(Make<Sphere>(kLinkRadius, kLinkLength));

  m[kControlMember].name = "control member";
  m[kControlMember].finishes = {kOliveGold, kOliveGold};
  {
    std::vector<std::unique_ptr<Solid>> pocket;
    pocket.push_back(Make<Box>(Vec3{-7.5, -9.2, -10}, Vec3{-3.5, 0.8, -5}));
    m[kControlMember].solids.push_back(std::make_unique<Difference>(
        Make<Prism>(BlockOutline(), kControlBack, kControlFront), std::move(pocket)));
    m[kControlMember].solids.push_back(Make<Prism>(NotchedDiscOutline(), kDiscBack, kDiscFront));
  }

  m[kLever].name = "lever";
  m[kLever].finishes = {kCopper, kCopper};
  m[kLever].solids.push_back(Make<Cylinder>(kBossRadius, kBossFront, kFrontArm + kArmThickness));
  m[kLever].solids.push_back(Make<Cylinder>(kBossRadius, kBackArm, kBossBack));
  m[kLever].solids.push_back(Make<Prism>(ArmOutline(reach), kFrontArm, kFrontArm + kArmThickness));
  m[kLever].solids.push_back(Make<Prism>(ArmOutline(reach), kBackArm, kBackArm + kArmThickness));
  m[kLever].solids.push_back(
      Make<Prism>(BridgeOutline(reach), kFrontArm + kArmThickness, kBackArm));
  m[kLever].solids.push_back(Make<Prism>(CarrierOutline(), kFrontArm, kFrontArm + kArmThickness));

  m[kCrescent].name = "crescent";
  m[kCrescent].finishes = {kCopper, kCopper};
  m[kCrescent].solids.push_back(Make<Prism>(CrescentOutline(), kCrescentFront, kCrescentBack));
  // Its pin, through the crescent's lower horn and the carrier's slot behind it.
  m[kCrescent].solids.push_back(
      Make<Prism>(Profile().Circle(kCrescentPin, kPinRadius, kArcSegments), kFrontArm,
                  kCrescentBack + kPinHead));

  // The cam in its own frame: z along the shaft, the keyway toward +x, the nose toward -x.
  m[kCam].name = "cam";
  m[kCam].finishes = {kCamSide, kCamFace};
  {
    std::vector<std::unique_ptr<Solid>> keyway;
    keyway.push_back(Make<Box>(Vec3{kKeywayInner, -kKeywayWidth / 2, kShaftEnd - kKeywayDepth},
                               Vec3{kShaftRadius + 1, kKeywayWidth / 2, kShaftEnd + 1}, 0));
    m[kCam].solids.push_back(std::make_unique<Difference>(
        Make<Cylinder>(kShaftRadius, kDiscFrontZ - 1, kShaftEnd, 0, 1), std::move(keyway)));
    m[kCam].solids.push_back(Make<Prism>(CamDiscOutline(), kDiscBackZ, kDiscFrontZ, 0, 1));
  }

  for (auto& part : m) Finalise(part);
  return m;
}

}  // namespace quillmont::render
