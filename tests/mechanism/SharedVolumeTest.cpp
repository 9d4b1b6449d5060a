// The overlap measure on solids whose shared volume is known, so a measure that finds nothing, or
// counts touching faces, cannot pass the pose test unnoticed. The same volumes check the convex
// solid cut by planes and the solid set in at a turn.

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "tests/mechanism/SharedVolume.h"
#include "tools/renderer/Box.h"
#include "tools/renderer/Cylinder.h"
#include "tools/renderer/Polyhedron.h"
#include "tools/renderer/Posed.h"
#include "tools/renderer/Sphere.h"

namespace quillmont::mechanismtest {
namespace {

using render::Pose;
using render::Vec3;

enum class Shape { kBlock, kBall, kRod, kWedge, kTurnedRod };

render::Part MakePart(Shape shape) {
  render::Part part;
  switch (shape) {
    case Shape::kBlock:  // 4 mm cube, one face on x = 0, reaching to negative x
      part.solids.push_back(std::make_unique<render::Box>(Vec3{-4, -2, -2}, Vec3{0, 2, 2}));
      break;
    case Shape::kBall:
      part.solids.push_back(std::make_unique<render::Sphere>(1.5, 0.0));
      break;
    case Shape::kRod:  // radius 1, 20 mm long along its own z
      part.solids.push_back(std::make_unique<render::Cylinder>(1.0, -10.0, 10.0));
      break;
    case Shape::kWedge: {  // the block's planes and one more: x + y <= 0 cuts a corner off
      using render::Polyhedron;
      part.solids.push_back(std::make_unique<Polyhedron>(std::vector<Polyhedron::Plane>{
          Polyhedron::Through({-4, 0, 0}, {-1, 0, 0}),
          Polyhedron::Through({0, 0, 0}, {1, 0, 0}),
          Polyhedron::Through({0, -2, 0}, {0, -1, 0}),
          Polyhedron::Through({0, 2, 0}, {0, 1, 0}),
          Polyhedron::Through({0, 0, -2}, {0, 0, -1}),
          Polyhedron::Through({0, 0, 2}, {0, 0, 1}),
          Polyhedron::Through({0, 0, 0}, {1, 1, 0}),
      }));
      break;
    }
    case Shape::kTurnedRod:  // the rod set into its part along the part's x
      part.solids.push_back(
          std::make_unique<render::Posed>(Pose::Rotation({0, 1, 0}, std::numbers::pi / 2),
                                          std::make_unique<render::Cylinder>(1.0, -10.0, 10.0)));
      break;
  }
  return part;
}

struct Case {
  const char* name;
  Shape a;
  Shape b;
  Pose poseB;
  double volume;  // mm^3
};

constexpr double kPi = std::numbers::pi;
constexpr double kCapDepth = 0.3;  // how far the ball is pressed into the block's face

const Case kCases[] = {
    {"OverlappingBlocks", Shape::kBlock, Shape::kBlock, Pose::Translation({3, 1, -1}), 1 * 3 * 3},
    {"TouchingBlocks", Shape::kBlock, Shape::kBlock, Pose::Translation({4, 0, 0}), 0},
    {"BallTouchingFace", Shape::kBlock, Shape::kBall, Pose::Translation({1.5, 0, 0}), 0},
    {"BallPressedIntoFace", Shape::kBlock, Shape::kBall,
     Pose::Translation({1.5 - kCapDepth, 0.3, 0.7}),
     kPi* kCapDepth* kCapDepth*(3 * 1.5 - kCapDepth) / 3},
    // Laid along x, so the rays cross the rod's side rather than run along it.
    {"RodThroughBlock", Shape::kBlock, Shape::kRod,
     Pose::Translation({0, 0.4, 0}) * Pose::Rotation({0, 1, 0}, kPi / 2), kPi * 1 * 1 * 4},
    {"RodBesideBlock", Shape::kBlock, Shape::kRod,
     Pose::Translation({0, 3, 0}) * Pose::Rotation({0, 1, 0}, kPi / 2), 0},
    // The wedge is the block less the prism x + y > 0: 4 mm deep, 14 mm^2 across.
    {"WedgeInBlock", Shape::kBlock, Shape::kWedge, Pose{}, 14 * 4},
    {"WedgeBesideBlock", Shape::kBlock, Shape::kWedge, Pose::Translation({-4, 0, 0}), 0},
    {"TurnedRodThroughBlock", Shape::kBlock, Shape::kTurnedRod, Pose::Translation({0, 0.4, 0}),
     kPi * 1 * 1 * 4},
};

class KnownOverlap : public testing::TestWithParam<Case> {};

TEST_P(KnownOverlap, MeasuredWithinTwoPercentOrOneCell) {
  constexpr double kCell = 0.05;
  const Case& c = GetParam();
  const render::Part a = MakePart(c.a), b = MakePart(c.b);
  const double measured = SharedVolume(a, Pose{}, b, c.poseB, kCell);
  EXPECT_NEAR(measured, c.volume, 0.02 * c.volume + kCell * kCell * kCell);
}

INSTANTIATE_TEST_SUITE_P(Solids, KnownOverlap, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

}  // namespace
}  // namespace quillmont::mechanismtest
