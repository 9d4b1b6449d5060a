#include "tools/renderer/ControlMemberSolids.h"

#include <cmath>
#include <utility>

#include "tools/renderer/Box.h"
#include "tools/renderer/Cylinder.h"
#include "tools/renderer/Difference.h"
#include "tools/renderer/Dimensions.h"
#include "tools/renderer/Polyhedron.h"
#include "tools/renderer/Posed.h"
#include "tools/renderer/Prism.h"

namespace quillmont::render {

namespace {

using namespace dim;
constexpr int kArcSegments = 48;  // per half turn: finer than a pixel at these sizes

template <typename T, typename... Args>
std::unique_ptr<Solid> Make(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}

// The control member's block, in the member's frame: upright along y, its left face carrying the
// notched disc and, with the front face, turned to the viewer; a bevelled head overhangs to the
// right at the top. The faces are planes, so each shades as one flat colour.
constexpr double kBlockBack = -15.5;   // z
constexpr double kHeadBack = -20.0;    // the head stands deeper than the block
constexpr double kBlockEdgeZ = -12.0;  // where the left face meets the front face
constexpr double kBlockRight = 14.0;   // x of the block's right face
constexpr double kBlockTop = 26.5;
constexpr double kBlockBottom = -34.0;  // at the foot
constexpr double kTopBevelZ = -12.0;    // the head's top falls away toward the linkage from here
constexpr double kTopBevelTurn = 50.0;  // deg from up toward +z
constexpr double kHeadRight = 22.0;
constexpr double kHeadUnder = 17.0;
constexpr double kHeadFrontZ = -3.3;  // at the head's right end
constexpr double kHeadCorner = 3.5;   // the bevel across its top right corner
// The head reaches left of the pivot line too, so that as the member turns clockwise its top left
// rises and the top edge stays near the same row.
constexpr double kHeadLeft = -9.0;
constexpr double kHeadLeftFrontZ = -5.0;  // its front face, where it meets the block
constexpr double kPocketDepth = 2.0;      // into the left face, at mid-height
constexpr double kPocketBottom = -7.0, kPocketTop = 4.0;
constexpr double kPocketNear = 4.5, kPocketFar = 7.5;  // across the face from the disc's line
constexpr double kCradleWall = 1.5;                    // round the boss
constexpr double kFootBarRadius = 1.5;  // behind the boss' hub, which ends at the cradle's face
constexpr double kFootBack = -7.0;
constexpr double kFlangeRight = 24.0, kFlangeFrontZ = -4.0, kFlangeHeight = 4.0;

using Plane = Polyhedron::Plane;

Vec3 FaceNormal(double turn) { return {-std::cos(turn * kDegree), 0, std::sin(turn * kDegree)}; }

// The underside, turned down and back: out of sight in setting 0, and lit as the member turns it
// toward the light.
constexpr Vec3 kUnderside{0, -0.94, -0.34};

// The left face passes through the back of the disc, whose face centre is on the pivot line.
Vec3 DiscBackCentre() {
  return Vec3{0, 0, kNotchedDiscFaceZ} - FaceNormal(kLeftFaceTurn) * kNotchedDiscThickness;
}

std::vector<Plane> BlockTop() {
  const Vec3 bevel{0, std::cos(kTopBevelTurn * kDegree), std::sin(kTopBevelTurn * kDegree)};
  return {Polyhedron::Through({0, kBlockTop, 0}, {0, 1, 0}),
          Polyhedron::Through({0, kBlockTop, kTopBevelZ}, bevel)};
}

std::unique_ptr<Solid> ControlBlock() {
  const Vec3 left = FaceNormal(kLeftFaceTurn), front = FaceNormal(kFrontFaceTurn);
  const Vec3 back = DiscBackCentre();
  const Vec3 edge{back.x + std::tan(kLeftFaceTurn * kDegree) * (kBlockEdgeZ - back.z), 0,
                  kBlockEdgeZ};
  std::vector<Plane> planes = {
      Polyhedron::Through(back, left),
      Polyhedron::Through(edge, front),
      Polyhedron::Through({0, 0, kBlockBack}, {0, 0, -1}),
      Polyhedron::Through({kBlockRight, 0, 0}, {1, 0, 0}),
      Polyhedron::Through({0, kBlockBottom, kFootBack}, kUnderside),
  };
  for (const Plane& p : BlockTop()) planes.push_back(p);
  // The pocket, cut into the left face at mid-height.
  const Vec3 across = Cross({0, 1, 0}, left);  // along the face, square to the block's axis
  const double face = Dot(left, back);
  std::vector<std::unique_ptr<Solid>> pocket;
  pocket.push_back(Make<Polyhedron>(std::vector<Plane>{
      {left * -1, -(face - kPocketDepth)},
      {left, face + 1},
      {{0, 1, 0}, kPocketTop},
      {{0, -1, 0}, -kPocketBottom},
      {across * -1, -(Dot(across, back) + kPocketNear)},
      {across, Dot(across, back) + kPocketFar},
  }));
  return std::make_unique<Difference>(Make<Polyhedron>(std::move(planes)), std::move(pocket));
}

std::unique_ptr<Solid> ControlHead() {
  const Vec3 front = FaceNormal(kFrontFaceTurn);
  std::vector<Plane> planes = {
      Polyhedron::Through(DiscBackCentre(), FaceNormal(kLeftFaceTurn)),
      Polyhedron::Through({kHeadRight, 0, kHeadFrontZ}, front),
      Polyhedron::Through({0, 0, kHeadBack}, {0, 0, -1}),
      Polyhedron::Through({kHeadRight, 0, 0}, {1, 0, 0}),
      Polyhedron::Through({kHeadRight - kHeadCorner, kBlockTop, 0}, {1, 1, 0}),
      Polyhedron::Through({0, kHeadUnder, kHeadBack}, kUnderside),
  };
  for (const Plane& p : BlockTop()) planes.push_back(p);
  return Make<Polyhedron>(std::move(planes));
}

std::unique_ptr<Solid> ControlHeadLeft() {
  const Vec3 back = DiscBackCentre();
  std::vector<Plane> planes = {
      Polyhedron::Through({kHeadLeft, 0, kHeadBack}, FaceNormal(kLeftFaceTurn)),
      Polyhedron::Through({back.x, 0, kHeadLeftFrontZ}, FaceNormal(kFrontFaceTurn)),
      Polyhedron::Through({0, 0, kHeadBack}, {0, 0, -1}),
      Polyhedron::Through({back.x + 1, 0, 0}, {1, 0, 0}),
      Polyhedron::Through({0, kHeadUnder, kHeadBack}, kUnderside),
  };
  for (const Plane& p : BlockTop()) planes.push_back(p);
  return Make<Polyhedron>(std::move(planes));
}

std::unique_ptr<Solid> ControlFootFlange() {
  std::vector<Plane> planes = {
      Polyhedron::Through({kBlockRight - 2, 0, 0}, {-1, 0, 0}),
      Polyhedron::Through({kFlangeRight, 0, kFlangeFrontZ}, FaceNormal(kFrontFaceTurn)),
      Polyhedron::Through({0, 0, kBlockBack}, {0, 0, -1}),
      Polyhedron::Through({kFlangeRight, 0, 0}, {1, 0, 0}),
      Polyhedron::Through({0, kBlockBottom + kFlangeHeight, 0}, {0, 1, 0}),
      Polyhedron::Through({0, kBlockBottom, kFootBack}, kUnderside),
  };
  return Make<Polyhedron>(std::move(planes));
}

// The foot: a cradle, a half ring open upward in which the lever's boss lies, and a round bar
// back to the block, both set back behind the lever's arm. Their round sides shade smoothly.
std::unique_ptr<Solid> ControlCradle() {
  const Vec2 boss = kBossInControl;
  const double bore = kBossRadius + 0.2, outer = bore + kCradleWall;
  const Pose at = Pose::Translation({boss.x, boss.y, 0});
  std::vector<std::unique_ptr<Solid>> seat;
  seat.push_back(Make<Posed>(at, Make<Cylinder>(bore, kFootBack - 1, kCradleFront + 1)));
  seat.push_back(Make<Box>(Vec3{boss.x - outer - 1, boss.y, kFootBack - 1},
                           Vec3{boss.x + outer + 1, boss.y + outer + 1, kCradleFront + 1}));
  return std::make_unique<Difference>(
      Make<Posed>(at, Make<Cylinder>(outer, kFootBack, kCradleFront)), std::move(seat));
}

std::unique_ptr<Solid> ControlFootBar() {
  const Vec2 boss = kBossInControl;
  const double outer = kBossRadius + 0.2 + kCradleWall;
  const Vec3 axis{boss.x, boss.y - outer + kFootBarRadius, kBossFront - kFootBarRadius - 0.3};
  return Make<Posed>(Pose::Frame(axis, {1, 0, 0}, {0, 1, 0}),
                     Make<Cylinder>(kFootBarRadius, 0.0, kBlockRight - boss.x));
}

// A circular disc with rectangular notches in its rim.
Profile NotchedDiscOutline() {
  constexpr int kNotches = 6;
  constexpr double kNotchHalfWidth = 1.6;
  constexpr double kNotchDepth = 2.5;
  const double half = std::asin(kNotchHalfWidth / kNotchedDiscRadius);
  Profile p;
  for (int k = 0; k < kNotches; ++k) {
    const double centre = 2 * kPi * k / kNotches + kPi / kNotches;
    const Vec2 dir = Polar(1, centre), side{-dir.y, dir.x};
    const double inner = kNotchedDiscRadius - kNotchDepth;
    const Vec2 a = dir * (kNotchedDiscRadius * std::cos(half)) - side * kNotchHalfWidth;
    if (k == 0) p.MoveTo(Polar(kNotchedDiscRadius, centre - 2 * kPi / kNotches + half));
    p.Arc({0, 0}, 2 * kPi / kNotches - 2 * half, kArcSegments / 4)
        .LineTo(a + (dir * (inner - kNotchedDiscRadius * std::cos(half))))
        .LineTo(dir * inner + side * kNotchHalfWidth)
        .LineTo(dir * (kNotchedDiscRadius * std::cos(half)) + side * kNotchHalfWidth);
  }
  return p;
}

}  // namespace

std::vector<std::unique_ptr<Solid>> ControlMemberSolids() {
  std::vector<std::unique_ptr<Solid>> solids;
  solids.push_back(ControlBlock());
  solids.push_back(ControlHead());
  solids.push_back(ControlHeadLeft());
  solids.push_back(ControlCradle());
  solids.push_back(ControlFootFlange());
  solids.push_back(ControlFootBar());
  // The notched disc stands on the left face, its face square to the face's normal.
  solids.push_back(Make<Posed>(Pose::Frame(DiscBackCentre(), FaceNormal(kLeftFaceTurn), {0, 1, 0}),
                               Make<Prism>(NotchedDiscOutline(), 0.0, kNotchedDiscThickness)));
  return solids;
}

}  // namespace quillmont::render
