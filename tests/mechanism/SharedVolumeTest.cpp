// The overlap measure on solids whose shared volume is known, so a measure that finds nothing, or
// counts touching faces, cannot pass the pose test unnoticed.

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "tests/mechanism/SharedVolume.h"
#include "tools/renderer/Box.h"
#include "tools/renderer/Cylinder.h"
#include "tools/renderer/Sphere.h"

namespace quillmont::mechanismtest {
namespace {

using render::Pose;
using render::Vec3;

enum class Shape { kBlock, kBall, kRod };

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
