// The overlap measure on solids whose shared volume is known, so a measure that finds nothing, or
// counts touching faces, cannot pass the pose test unnoticed. The same volumes check the convex
// solid cut by planes, the solid set in at a turn, the swept outline and the solid with a cut.

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "tests/mechanism/SharedVolume.h"
#include "tools/renderer/Box.h"
#include "tools/renderer/Cylinder.h"
#include "tools/renderer/Difference.h"
#include "tools/renderer/Polyhedron.h"
#include "tools/renderer/Posed.h"
#include "tools/renderer/Prism.h"
#include "tools/renderer/Profile.h"
#include "tools/renderer/Sphere.h"

namespace quillmont::mechanismtest {
namespace {

using render::Pose;
using render::Vec3;

enum class Shape {
  kBlock,
  kBall,
  kRod,
  kWedge,
  kTurnedRod,
  kPrism,
  kTurnedPrism,
  kDrilledBlock,
  kThinTurnedRod
};

// A rod of the given radius, 20 mm long, laid along the part's x.
std::unique_ptr<render::Solid> TurnedRod(double radius) {
  return std::make_unique<render::Posed>(Pose::Rotation({0, 1, 0}, std::numbers::pi / 2),
                                         std::make_unique<render::Cylinder>(radius, -10.0, 10.0));
}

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
      part.solids.push_back(TurnedRod(1.0));
      break;
    case Shape::kThinTurnedRod:
      part.solids.push_back(TurnedRod(0.8));
      break;
    case Shape::kPrism: {  // the block's lower-left half: a right triangle of 8 mm^2, 4 mm deep
      render::Profile triangle;
      triangle.MoveTo({-4, -2}).LineTo({0, -2}).LineTo({-4, 2}).Close();
      part.solids.push_back(std::make_unique<render::Prism>(triangle, -2.0, 2.0));
      break;
    }
    case Shape::kTurnedPrism: {  // swept along the part's x, so rays along z cross its sides
      render::Profile triangle;
      triangle.MoveTo({-2, -2}).LineTo({2, -2}).LineTo({-2, 2}).Close();
      part.solids.push_back(
          std::make_unique<render::Posed>(Pose::Rotation({0, 1, 0}, std::numbers::pi / 2),
                                          std::make_unique<render::Prism>(triangle, -4.0, 0.0)));
      break;
    }
    case Shape::kDrilledBlock: {  // the block with a bore of radius 1 along x
      std::vector<std::unique_ptr<render::Solid>> cut;
      cut.push_back(TurnedRod(1.0));
      part.solids.push_back(std::make_unique<render::Difference>(
          std::make_unique<render::Box>(Vec3{-4, -2, -2}, Vec3{0, 2, 2}), std::move(cut)));
      break;
    }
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

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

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
    {"PrismInBlock", Shape::kBlock, Shape::kPrism, Pose{}, 8 * 4},
    // Moved 2 mm out of the block, the triangle keeps 6 of its 8 mm^2 inside.
    {"PrismHalfOutOfBlock", Shape::kBlock, Shape::kPrism, Pose::Translation({2, 0, 0}), 6 * 4},
    {"PrismBesideBlock", Shape::kBlock, Shape::kPrism, Pose::Translation({4, 0, 0}), 0},
    {"TurnedPrismInBlock", Shape::kBlock, Shape::kTurnedPrism, Pose{}, 8 * 4},
    {"DrilledBlockOnBlock", Shape::kBlock, Shape::kDrilledBlock, Pose{}, 4 * 4 * 4 - kPi * 4},
    // Without the cut the rod would share 8 mm^3 with the block.
    {"ThinRodInTheBore", Shape::kDrilledBlock, Shape::kThinTurnedRod, Pose{}, 0},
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
