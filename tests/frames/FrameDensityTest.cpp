// The 2x frames against their 1x frames: each shows the same scene, so averaged down to 512 x 384
// it looks like its 1x frame; and each carries the detail of its density, so its parts' edges are
// sharper than those of the 1x frame scaled up.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "frameformat/FlipBook.h"
#include "tests/frames/DecodedFrame.h"

namespace quillmont::frametest {
namespace {

constexpr int kScale = 2;
constexpr int kBackgroundLevel = 24;  // the compression's ringing next to edges stays below this

// Measured over the 36 pairs: a 2x frame averaged down differs from its 1x frame by 2.8 to 3.0
// levels a channel on the parts, mostly the grain that each compression keeps its own way. The
// 2x frame of a seated position against the 1x frame of the next, where only the cam has turned
// 30 degrees, differs by 4.7 or more; against another lift setting, by 17 or more.
constexpr double kSameSceneLimit = 3.8;

// Measured over the 36 pairs: on the parts' edges the 2x frames carry 1.63 to 1.69 times the
// gradient energy of their 1x frames scaled up bicubically. The 1x frame scaled up by any common
// rule instead gives 1.0 (bicubic), 0.76 (bilinear) or 1.17 (nearest, whose steps are not
// detail), so the limit tells a finer drawing from a scaled one with room for the compression.
constexpr double kSharperLimit = 1.4;
// A pixel of the scaled-up 1x frame lies on a part's edge when its brightness changes this much
// per pixel: the parts' outlines and the faces' borders, not the grain inside a part.
constexpr double kEdgeGradient = 24;

// Levels per pixel of a whole frame, as doubles: the channels, or their mean for brightness.
struct Plane {
  int width = 0, height = 0, channels = 0;
  std::vector<double> v;
  double& At(int x, int y, int c) {
    return v[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
              static_cast<std::size_t>(x)) *
                 static_cast<std::size_t>(channels) +
             static_cast<std::size_t>(c)];
  }
  double At(int x, int y, int c) const { return const_cast<Plane*>(this)->At(x, y, c); }
};

Plane Brightness(const DecodedFrame& f) {
  Plane p{f.width, f.height, 1, std::vector<double>(static_cast<std::size_t>(f.width * f.height))};
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const Rgb c = f.At(x, y);
      p.At(x, y, 0) = (c[0] + c[1] + c[2]) / 3.0;
    }
  }
  return p;
}

// The 2x frame's pixels averaged over each 2 x 2 block: the 1x pixel they cover.
Plane BoxAverage(const DecodedFrame& f) {
  const int w = f.width / kScale, h = f.height / kScale;
  Plane p{w, h, 3, std::vector<double>(static_cast<std::size_t>(w * h * 3))};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int dy = 0; dy < kScale; ++dy) {
        for (int dx = 0; dx < kScale; ++dx) {
          const Rgb c = f.At(kScale * x + dx, kScale * y + dy);
          for (int k = 0; k < 3; ++k)
            p.At(x, y, k) += c[static_cast<std::size_t>(k)] / double(kScale * kScale);
        }
      }
    }
  }
  return p;
}

// Keys' cubic with a = -0.5, the usual bicubic kernel.
double Cubic(double t) {
  t = std::fabs(t);
  if (t < 1) return (1.5 * t - 2.5) * t * t + 1;
  if (t < 2) return ((-0.5 * t + 2.5) * t - 4) * t + 2;
  return 0;
}

// A 1x brightness plane scaled up bicubically to 2x. Device pixel u's centre lies at frame
// column (u - 0.5) / 2, as the renderer lays the two densities on one another.
Plane BicubicUp(const Plane& small) {
  const int w = small.width * kScale, h = small.height * kScale;
  Plane p{w, h, 1, std::vector<double>(static_cast<std::size_t>(w * h))};
  for (int v = 0; v < h; ++v) {
    const double sy = (v - 0.5) / kScale;
    const int y0 = static_cast<int>(std::floor(sy));
    for (int u = 0; u < w; ++u) {
      const double sx = (u - 0.5) / kScale;
      const int x0 = static_cast<int>(std::floor(sx));
      double sum = 0;
      for (int j = -1; j <= 2; ++j) {
        const int y = std::clamp(y0 + j, 0, small.height - 1);
        const double wy = Cubic(sy - (y0 + j));
        for (int i = -1; i <= 2; ++i) {
          const int x = std::clamp(x0 + i, 0, small.width - 1);
          sum += wy * Cubic(sx - (x0 + i)) * small.At(x, y, 0);
        }
      }
      p.At(u, v, 0) = sum;
    }
  }
  return p;
}

// Squared brightness gradient at a pixel (central differences), levels per pixel.
double GradientSquared(const Plane& p, int x, int y) {
  const double gx = (p.At(x + 1, y, 0) - p.At(x - 1, y, 0)) / 2;
  const double gy = (p.At(x, y + 1, 0) - p.At(x, y - 1, 0)) / 2;
  return gx * gx + gy * gy;
}

class TwoXFrame : public testing::TestWithParam<int> {};

TEST_P(TwoXFrame, AveragedDownShowsTheSameSceneAsItsOneXFrame) {
  const DecodedFrame& one = CommittedFrame(GetParam());
  const Plane down = BoxAverage(CommittedFrame(GetParam(), kScale));
  double sum = 0;
  int count = 0;
  for (int y = 0; y < one.height; ++y) {
    for (int x = 0; x < one.width; ++x) {
      const Rgb c = one.At(x, y);
      bool part = false;
      double differ = 0;
      for (int k = 0; k < 3; ++k) {
        const double d = down.At(x, y, k);
        part = part || c[static_cast<std::size_t>(k)] > kBackgroundLevel || d > kBackgroundLevel;
        differ += std::fabs(d - c[static_cast<std::size_t>(k)]) / 3;
      }
      if (!part) continue;  // black in both: nothing to compare
      sum += differ;
      ++count;
    }
  }
  ASSERT_GT(count, 0);
  const double mean = sum / count;
  RecordProperty("mean_difference", std::to_string(mean));
  EXPECT_LT(mean, kSameSceneLimit) << "levels a channel, over " << count << " pixels";
}

TEST_P(TwoXFrame, EdgesSharperThanItsOneXFrameScaledUp) {
  const Plane fine = Brightness(CommittedFrame(GetParam(), kScale));
  const Plane scaled = BicubicUp(Brightness(CommittedFrame(GetParam())));
  double fineEnergy = 0, scaledEnergy = 0;
  for (int y = 1; y + 1 < fine.height; ++y) {
    for (int x = 1; x + 1 < fine.width; ++x) {
      const double edge = GradientSquared(scaled, x, y);
      if (edge < kEdgeGradient * kEdgeGradient) continue;
      scaledEnergy += edge;
      fineEnergy += GradientSquared(fine, x, y);
    }
  }
  ASSERT_GT(scaledEnergy, 0);
  const double ratio = fineEnergy / scaledEnergy;
  RecordProperty("edge_energy_ratio", std::to_string(ratio));
  EXPECT_GT(ratio, kSharperLimit);
}

INSTANTIATE_TEST_SUITE_P(Committed, TwoXFrame, testing::Range(0, kFrameCount),
                         [](const testing::TestParamInfo<int>& p) {
                           return "Frame" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace quillmont::frametest
