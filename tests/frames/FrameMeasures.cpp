/*
 * Measures sets of pixels in a decoded frame: which pixels pass a caller's test, where they sit,
 * how they spread and what colour they are. Select, Flood, FloodHalfRim, SelectRegions and
 * LargestRegion each gather pixels in a different way, by rectangle, by seeded fill or by
 * connected region. They feed those pixels into a local Moments accumulator, whose Finish turns
 * the sums into a Blob. The remaining functions classify colours, group flat colours, rank pixels
 * by brightness, gauge the copper's grain and fit the lean of a left edge. Nothing is shared
 * between calls; each one builds its own vectors.
 */
#include "tests/frames/FrameMeasures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace quillmont::frametest {

namespace {

// Running sums of the coordinates, their squares and cross product, and the colour channels, plus
// the bounding box. Pixels are added in any order, and Finish reads the sums without changing
// them.
struct Moments {
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sc[3] = {0, 0, 0};
  Blob blob;
  void Add(int x, int y, const Rgb& c) {
    n += 1;
    sx += x;
    sy += y;
    // Squares are taken in double, so large coordinates cannot overflow an int product.
    sxx += double(x) * x;
    syy += double(y) * y;
    sxy += double(x) * y;
    for (int k = 0; k < 3; ++k) sc[k] += c[static_cast<std::size_t>(k)];
    blob.left = std::min(blob.left, x);
    blob.right = std::max(blob.right, x);
    blob.top = std::min(blob.top, y);
    blob.bottom = std::max(blob.bottom, y);
  }
  Blob Finish() {
    Blob b = blob;
    b.count = static_cast<int>(n);
    // An empty set keeps count 0, a zero centroid and axes, and the Blob's default box of left/top
    // 1 << 30 and right/bottom -1.
    if (n == 0) return b;
    b.cx = sx / n;
    b.cy = sy / n;
    for (int k = 0; k < 3; ++k) b.mean[k] = sc[k] / n;
    // Population variances and covariance, computed as the mean of the squares minus the square of
    // the mean.
    const double vxx = sxx / n - b.cx * b.cx, vyy = syy / n - b.cy * b.cy,
                 vxy = sxy / n - b.cx * b.cy;
    // mid ± diff are the eigenvalues of the covariance matrix. For example, vxx 4, vyy 1 and vxy 0
    // give mid 2.5 and diff 1.5, so the eigenvalues are 4 and 1, major is 4 * 2 = 8 and minor is 4
    // * 1 = 4.
    const double mid = (vxx + vyy) / 2, diff = std::sqrt((vxx - vyy) * (vxx - vyy) / 4 + vxy * vxy);
    // A filled ellipse with semi-axis a has variance a^2 / 4 along it.
    b.major = 4 * std::sqrt(mid + diff);
    // Rounding can push mid - diff slightly below zero, which would make sqrt return NaN.
    b.minor = 4 * std::sqrt(std::max(0.0, mid - diff));
    // Short-axis direction in picture rows (y down), turned to an angle above the horizontal.
    const double small = mid - diff;
    // (vxy, small - vxx) solves (vxx - small) ex + vxy ey = 0, so it is the short axis'
    // eigenvector. Its y is negated in atan2 because rows grow downward.
    const double ex = vxy, ey = small - vxx;
    double angle = std::atan2(-ey, ex) * 180 / std::numbers::pi;
    // With no covariance that vector can shrink to zero, so the axis is chosen directly. If vxx <
    // vyy the short axis is horizontal (0); otherwise it is vertical (90).
    if (std::fabs(vxy) < 1e-12) angle = vxx < vyy ? 0 : 90;
    while (angle > 90) angle -= 180;
    while (angle <= -90) angle += 180;
    // The angle is folded into (-90, 90], because an axis and its reverse are the same line.
    b.minorRiseDeg = angle;
    return b;
  }
};

}  // namespace

// The rectangle is clamped to the frame, so an area that reaches past an edge reads only the
// pixels that exist.
Blob Select(const DecodedFrame& f, Rect area, const PixelTest& test) {
  Moments m;
  for (int y = std::max(0, area.top); y <= std::min(f.height - 1, area.bottom); ++y) {
    for (int x = std::max(0, area.left); x <= std::min(f.width - 1, area.right); ++x) {
      const Rgb c = f.At(x, y);
      if (test(x, y, c)) m.Add(x, y, c);
    }
  }
  return m.Finish();
}

namespace {

// Depth-first fill with an explicit stack, which also leaves the frame-sized membership mask in
// `in`. A pixel is marked seen when it is popped; one that fails the test stays seen but is not
// expanded, so the fill stops there. A seed that is off the frame or fails the test gives an empty
// Blob and an all-false mask.
Blob FloodInto(const DecodedFrame& f, int x0, int y0, const PixelTest& test,
               std::vector<bool>& in) {
  Moments m;
  in.assign(static_cast<std::size_t>(f.width * f.height), false);
  std::vector<bool> seen(static_cast<std::size_t>(f.width * f.height), false);
  std::vector<std::pair<int, int>> stack{{x0, y0}};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
    const auto i = static_cast<std::size_t>(y * f.width + x);
    if (seen[i]) continue;
    seen[i] = true;
    const Rgb c = f.At(x, y);
    if (!test(x, y, c)) continue;
    in[i] = true;
    m.Add(x, y, c);
    // All four neighbours are pushed without checks; bounds and seen are tested on popping, so the
    // stack can hold several entries per pixel.
    stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return m.Finish();
}

}  // namespace

Blob Flood(const DecodedFrame& f, int x0, int y0, const PixelTest& test) {
  std::vector<bool> in;
  return FloodInto(f, x0, y0, test, in);
}

// The ring is every pixel that is not in the mask but has a 4-neighbour in it. Only major and
// minor are averaged, so count, centre, colour, box and angle stay those of the inner pixels. For
// example, inner major 134 and outer major 138 give 136.
Blob FloodHalfRim(const DecodedFrame& f, int x0, int y0, const PixelTest& test) {
  std::vector<bool> in;
  Blob inner = FloodInto(f, x0, y0, test, in);
  const auto inside = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < f.width && y < f.height &&
           in[static_cast<std::size_t>(y * f.width + x)];
  };
  Moments withRing;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      if (inside(x, y) || inside(x + 1, y) || inside(x - 1, y) || inside(x, y + 1) ||
          inside(x, y - 1)) {
        withRing.Add(x, y, f.At(x, y));
      }
    }
  }
  const Blob outer = withRing.Finish();
  inner.major = (inner.major + outer.major) / 2;
  inner.minor = (inner.minor + outer.minor) / 2;
  return inner;
}

namespace {

// Each connected region (4-neighbours) of the pixels in the rectangle that pass the test.
std::vector<std::vector<std::pair<int, int>>> Regions(const DecodedFrame& f, Rect area,
                                                      const PixelTest& test) {
  // Neighbours are limited to the clamped rectangle, so a shape cut by the rectangle's edge can
  // split into several regions.
  const auto inArea = [&](int x, int y) {
    return x >= std::max(0, area.left) && y >= std::max(0, area.top) &&
           x <= std::min(f.width - 1, area.right) && y <= std::min(f.height - 1, area.bottom);
  };
  std::vector<bool> seen(static_cast<std::size_t>(f.width * f.height), false);
  std::vector<std::vector<std::pair<int, int>>> regions;
  for (int y0 = std::max(0, area.top); y0 <= std::min(f.height - 1, area.bottom); ++y0) {
    for (int x0 = std::max(0, area.left); x0 <= std::min(f.width - 1, area.right); ++x0) {
      const auto i0 = static_cast<std::size_t>(y0 * f.width + x0);
      // Unlike FloodInto, pixels are marked seen when pushed, so each pixel joins exactly one
      // region once. Regions come out in the row-major order of their first pixel.
      if (seen[i0] || !test(x0, y0, f.At(x0, y0))) continue;
      seen[i0] = true;
      std::vector<std::pair<int, int>> stack{{x0, y0}}, region;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        region.emplace_back(x, y);
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int u = x + dx, v = y + dy;
          if (!inArea(u, v)) continue;
          const auto i = static_cast<std::size_t>(v * f.width + u);
          if (seen[i] || !test(u, v, f.At(u, v))) continue;
          seen[i] = true;
          stack.emplace_back(u, v);
        }
      }
      regions.push_back(std::move(region));
    }
  }
  return regions;
}

}  // namespace

// A minPixels of 1 or less keeps the same pixels as Select. Regions that are dropped leave nothing
// in the moments.
Blob SelectRegions(const DecodedFrame& f, Rect area, const PixelTest& test, int minPixels) {
  Moments m;
  for (const auto& region : Regions(f, area, test)) {
    if (static_cast<int>(region.size()) < minPixels) continue;
    for (const auto& [x, y] : region) m.Add(x, y, f.At(x, y));
  }
  return m.Finish();
}

Blob LargestRegion(const DecodedFrame& f, Rect area, const PixelTest& test) {
  Moments m;
  const auto regions = Regions(f, area, test);
  // Among regions of equal size, max_element returns the first, which is the one starting earliest
  // in row order. With no region at all, the result is an empty Blob.
  const auto largest =
      std::max_element(regions.begin(), regions.end(),
                       [](const auto& a, const auto& b) { return a.size() < b.size(); });
  if (largest != regions.end()) {
    for (const auto& [x, y] : *largest) m.Add(x, y, f.At(x, y));
  }
  return m.Finish();
}

double BackgroundShare(const DecodedFrame& f, int maxLevel) {
  int black = 0;
  for (int y = 0; y < f.height; ++y) {
    for (int x = 0; x < f.width; ++x) {
      const Rgb c = f.At(x, y);
      if (c[0] <= maxLevel && c[1] <= maxLevel && c[2] <= maxLevel) ++black;
    }
  }
  return double(black) / (f.width * f.height);
}

int MaxChannelDifference(const Rgb& a, const Rgb& b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Dark pixels are refused first, which also keeps division by zero out. For example, (200, 174,
// 80) gives g 0.87 and b 0.40, and passes.
bool IsOliveGold(int, int, const Rgb& c) {
  if (c[0] < 50) return false;
  const double g = double(c[1]) / c[0], b = double(c[2]) / c[0];
  return g > 0.81 && g < 0.93 && b > 0.25 && b < 0.5;
}

// The light end (192, 145, 91) passes: red > green > blue, red - blue is 101, and g is 0.755.
bool IsCopper(int, int, const Rgb& c) {
  if (c[0] < 70 || !(c[0] > c[1] && c[1] > c[2]) || c[0] - c[2] < 45) return false;
  const double g = double(c[1]) / c[0];
  return g > 0.58 && g < 0.86;
}

// Near-neutral colour above a floor. For example, (106, 100, 100) passes, with a red-green gap of
// 6 and a green-blue gap of 0.
bool IsCamGrey(int, int, const Rgb& c) {
  return std::max({c[0], c[1], c[2]}) >= 30 && std::abs(c[0] - c[1]) <= 20 &&
         std::abs(c[1] - c[2]) <= 12;
}

std::vector<FlatColour> FlatColours(const DecodedFrame& f, const PixelTest& test) {
  constexpr int kFlat = 6;   // levels a flat neighbourhood keeps within
  constexpr int kSame = 12;  // colours this close count as one face
  constexpr int kBin = 6;    // levels per histogram bin
  std::map<std::array<int, 3>, std::vector<Rgb>> bins;
  // The first and last rows and columns are skipped so that every 3 x 3 neighbourhood lies inside
  // the frame.
  for (int y = 1; y + 1 < f.height; ++y) {
    for (int x = 1; x + 1 < f.width; ++x) {
      const Rgb c = f.At(x, y);
      if (!test(x, y, c)) continue;
      bool flat = true;
      for (int dy = -1; dy <= 1 && flat; ++dy) {
        for (int dx = -1; dx <= 1 && flat; ++dx)
          flat = MaxChannelDifference(f.At(x + dx, y + dy), c) <= kFlat;
      }
      // Bin key is each channel divided by 6. For example, (100, 101, 102) goes to bin (16, 16,
      // 17).
      if (flat) bins[{c[0] / kBin, c[1] / kBin, c[2] / kBin}].push_back(c);
    }
  }
  // The fullest bins first; each joins the first face near enough to it, or starts one.
  std::vector<const std::vector<Rgb>*> order;
  for (const auto& [key, pixels] : bins) order.push_back(&pixels);
  // The sort is stable, so bins of equal size keep the map's key order.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto* a, const auto* b) { return a->size() > b->size(); });
  std::vector<Rgb> seeds;
  std::vector<std::array<double, 4>> sums;  // channel sums and count
  for (const auto* pixels : order) {
    const Rgb first = pixels->front();
    std::size_t k = 0;
    while (k < seeds.size() && MaxChannelDifference(seeds[k], first) > kSame) ++k;
    if (k == seeds.size()) {
      seeds.push_back(first);
      sums.push_back({0, 0, 0, 0});
    }
    for (const Rgb& c : *pixels) {
      for (std::size_t i = 0; i < 3; ++i) sums[k][i] += c[i];
      sums[k][3] += 1;
    }
  }
  std::vector<FlatColour> out;
  for (const auto& sum : sums) {
    // Every face got at least one pixel from its founding bin, so sum[3] is never zero here.
    out.push_back({{static_cast<int>(std::lround(sum[0] / sum[3])),
                    static_cast<int>(std::lround(sum[1] / sum[3])),
                    static_cast<int>(std::lround(sum[2] / sum[3]))},
                   static_cast<int>(sum[3])});
  }
  // This sort is not stable, so faces with equal counts come out in no set order.
  std::sort(out.begin(), out.end(),
            [](const FlatColour& a, const FlatColour& b) { return a.count > b.count; });
  return out;
}

namespace {
int Brightness(const Rgb& c) { return c[0] + c[1] + c[2]; }
}  // namespace

// Passing pixels are ranked by channel sum with a stable sort, and the pixel at index floor(share
// * (n - 1)) is returned. For example, n 101 and share 0.99 give index 99, the second brightest.
Rgb ColourAtShare(const DecodedFrame& f, Rect area, const PixelTest& test, double share) {
  std::vector<Rgb> picked;
  for (int y = std::max(0, area.top); y <= std::min(f.height - 1, area.bottom); ++y) {
    for (int x = std::max(0, area.left); x <= std::min(f.width - 1, area.right); ++x) {
      if (test(x, y, f.At(x, y))) picked.push_back(f.At(x, y));
    }
  }
  // {-1, -1, -1} marks that no pixel passed.
  if (picked.empty()) return {-1, -1, -1};
  std::stable_sort(picked.begin(), picked.end(),
                   [](const Rgb& a, const Rgb& b) { return Brightness(a) < Brightness(b); });
  return picked[static_cast<std::size_t>(share * static_cast<double>(picked.size() - 1))];
}

// Passing pixels are sorted brightest first, and each channel of the first `count` is averaged
// with rounding half up. For example, sum 1001 over 4 gives (1001 + 2) / 4 = 250. Fewer passing
// pixels than count returns {-1, -1, -1}.
Rgb BrightestMean(const DecodedFrame& f, Rect area, const PixelTest& test, int count) {
  std::vector<Rgb> picked;
  for (int y = std::max(0, area.top); y <= std::min(f.height - 1, area.bottom); ++y) {
    for (int x = std::max(0, area.left); x <= std::min(f.width - 1, area.right); ++x) {
      if (test(x, y, f.At(x, y))) picked.push_back(f.At(x, y));
    }
  }
  if (static_cast<int>(picked.size()) < count) return {-1, -1, -1};
  std::stable_sort(picked.begin(), picked.end(),
                   [](const Rgb& a, const Rgb& b) { return Brightness(a) > Brightness(b); });
  Rgb mean{};
  for (std::size_t c = 0; c < 3; ++c) {
    int sum = 0;
    for (int k = 0; k < count; ++k) sum += picked[static_cast<std::size_t>(k)][c];
    mean[c] = (sum + count / 2) / count;
  }
  return mean;
}

GrainMeasure MeasureGrain(const DecodedFrame& f) {
  constexpr int kReach = 3;   // the 7 x 7 neighbourhood the local mean is taken over
  constexpr int kInside = 5;  // and the 11 x 11 one that must be all copper
  // Near white: every channel this high, where the copper's light end is about (192, 145, 91).
  static constexpr Rgb kNearWhite = {235, 215, 180};
  // Near-white glints count as copper, so a grain inside the copper does not break the 11 x 11
  // test.
  const auto copperish = [](const Rgb& c) {
    return IsCopper(0, 0, c) ||
           (c[0] >= kNearWhite[0] && c[1] >= kNearWhite[1] && c[2] >= kNearWhite[2]);
  };
  std::vector<double> deviations;
  std::vector<Rgb> means;
  GrainMeasure g;
  // Starting at kInside keeps every 11 x 11 neighbourhood inside the frame.
  for (int y = kInside; y + kInside < f.height; ++y) {
    for (int x = kInside; x + kInside < f.width; ++x) {
      bool inside = true;
      for (int dy = -kInside; dy <= kInside && inside; ++dy) {
        for (int dx = -kInside; dx <= kInside && inside; ++dx)
          inside = copperish(f.At(x + dx, y + dy));
      }
      if (!inside) continue;
      double sum[3] = {0, 0, 0};
      for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
          const Rgb c = f.At(x + dx, y + dy);
          for (std::size_t i = 0; i < 3; ++i) sum[i] += c[i];
        }
      }
      const double n = (2 * kReach + 1) * (2 * kReach + 1);
      const Rgb c = f.At(x, y);
      // Pixel's channel mean minus the 7 x 7 window's channel mean over n = 49. For example, (150,
      // 110, 70) against a window mean of 100 gives +10.
      deviations.push_back((c[0] + c[1] + c[2]) / 3.0 - (sum[0] + sum[1] + sum[2]) / (3 * n));
      means.push_back({static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
                       static_cast<int>(sum[2] / n)});
    }
  }
  // A near-white grain may sit nearer the outline: it counts with its 3 x 3 neighbourhood copper.
  for (int y = 1; y + 1 < f.height; ++y) {
    for (int x = 1; x + 1 < f.width; ++x) {
      const Rgb c = f.At(x, y);
      if (c[0] < kNearWhite[0] || c[1] < kNearWhite[1] || c[2] < kNearWhite[2]) continue;
      bool onCopper = true;
      for (int dy = -1; dy <= 1 && onCopper; ++dy) {
        for (int dx = -1; dx <= 1 && onCopper; ++dx) onCopper = copperish(f.At(x + dx, y + dy));
      }
      if (onCopper) ++g.nearWhite;
    }
  }
  g.count = static_cast<int>(deviations.size());
  // With no interior pixel, low, high and the means stay zero, but nearWhite is still counted.
  if (deviations.empty()) return g;
  std::sort(deviations.begin(), deviations.end());
  const auto at = [](const auto& v, double share) {
    // Floor-index percentile. With 21 values, 0.05 picks index 1 and 0.95 picks index 19.
    return v[static_cast<std::size_t>(share * static_cast<double>(v.size() - 1))];
  };
  g.low = at(deviations, 0.05);
  g.high = at(deviations, 0.95);
  std::stable_sort(means.begin(), means.end(),
                   [](const Rgb& a, const Rgb& b) { return Brightness(a) < Brightness(b); });
  g.meanShade = at(means, 0.05);
  g.meanLight = at(means, 0.95);
  return g;
}

// Takes the first passing column at or right of fromColumn in each row and fits column = a + slope
// * row by least squares. Rows with no hit are skipped, and at least two distinct rows must hit
// for the slope to be defined. A leftward step of one column per row gives slope -1, so the lean
// is +45.
double LeftEdgeLeanDeg(const DecodedFrame& f, int firstRow, int lastRow, int fromColumn,
                       const PixelTest& test) {
  double n = 0, sy = 0, sx = 0, syy = 0, sxy = 0;
  for (int y = firstRow; y <= lastRow; ++y) {
    for (int x = fromColumn; x < f.width; ++x) {
      if (test(x, y, f.At(x, y))) {
        n += 1;
        sy += y;
        sx += x;
        syy += double(y) * y;
        sxy += double(x) * y;
        // Only the leftmost hit in a row counts toward the edge.
        break;
      }
    }
  }
  const double slope = (n * sxy - sx * sy) / (n * syy - sy * sy);  // columns per row, rows down
  return std::atan(-slope) * 180 / std::numbers::pi;
}

}  // namespace quillmont::frametest
