// No part of the valve train passes through another in any of the 36 poses. Parts may touch, and
// parts that touch share no volume in this measure; the tolerance only leaves room for rounding
// where a contact was found by bisection.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/mechanism/Scene.h"
#include "tests/mechanism/SharedVolume.h"

namespace quillmont::mechanismtest {
namespace {

using render::kCamPositions;
using render::kLiftSettings;
using render::kPartCount;

// Rays 0.1 mm apart: under half a pixel in the frames (4.1 px per mm). All 36 poses take about
// a second in a release build.
constexpr double kCell = 0.1;
// At most one grid cell's volume. The link's ball pressed 0.02 mm (a tenth of a pixel) into the
// bridge's face shares twice this; a flat rod end tilted on a face, or a rod lying half inside
// the bridge, shares a thousand times more and up.
constexpr double kToleranceMm3 = kCell * kCell * kCell;

class EveryPose : public testing::TestWithParam<int> {};

TEST_P(EveryPose, NoTwoPartsShareMoreThanASkin) {
  const int frame = GetParam();
  const Scene& scene = TheScene();
  const render::Poses poses = scene.mechanism.PosesAt(LiftOf(frame), PositionOf(frame));
  double worst = 0;
  std::string worstPair = "none";
  for (int i = 0; i < kPartCount; ++i) {
    for (int j = i + 1; j < kPartCount; ++j) {
      const auto& a = scene.model[static_cast<std::size_t>(i)];
      const auto& b = scene.model[static_cast<std::size_t>(j)];
      const double shared = SharedVolume(a, poses[static_cast<std::size_t>(i)], b,
                                         poses[static_cast<std::size_t>(j)], kCell);
      EXPECT_LE(shared, kToleranceMm3)
          << a.name << " and " << b.name << " share " << shared << " mm^3";
      if (shared > worst) {
        worst = shared;
        worstPair = std::string(a.name) + " / " + b.name;
      }
    }
  }
  std::printf("frame %2d: largest shared volume %.3g mm^3 (%s)\n", frame, worst, worstPair.c_str());
}

INSTANTIATE_TEST_SUITE_P(Mechanism, EveryPose, testing::Range(0, kLiftSettings* kCamPositions),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Lift" + std::to_string(LiftOf(p.param)) + "Position" +
                                  std::to_string(PositionOf(p.param));
                         });

}  // namespace
}  // namespace quillmont::mechanismtest
