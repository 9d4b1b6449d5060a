#include "tests/frames/FrameMeasures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quillmont::frametest {

namespace {

struct Moments {
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sc[3] = {0, 0, 0};
  Blob blob;
  void Add(int x, int y, const Rgb& c) {
    n += 1;
    sx += x;
    sy += y;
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
    if (n == 0) return b;
    b.cx = sx / n;
    b.cy = sy / n;
    for (int k = 0; k < 3; ++k) b.mean[k] = sc[k] / n;
    const double vxx = sxx / n - b.cx * b.cx, vyy = syy / n - b.cy * b.cy,
                 vxy = sxy / n - b.cx * b.cy;
    const double mid = (vxx + vyy) / 2, diff = std::sqrt((vxx - vyy) * (vxx - vyy) / 4 + vxy * vxy);
    // A filled ellipse with semi-axis a has variance a^2 / 4 along it.
    b.major = 4 * std::sqrt(mid + diff);
    b.minor = 4 * std::sqrt(std::max(0.0, mid - diff));
    // Short-axis direction in picture rows (y down), turned to an angle above the horizontal.
    const double small = mid - diff;
    const double ex = vxy, ey = small - vxx;
    double angle = std::atan2(-ey, ex) * 180 / std::numbers::pi;
    if (std::fabs(vxy) < 1e-12) angle = vxx < vyy ? 0 : 90;
    while (angle > 90) angle -= 180;
    while (angle <= -90) angle += 180;
    b.minorRiseDeg = angle;
    return b;
  }
};

}  // namespace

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
    stack.insert(stack.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return m.Finish();
}

}  // namespace

Blob Flood(const DecodedFrame& f, int x0, int y0, const PixelTest& test) {
  std::vector<bool> in;
  return FloodInto(f, x0, y0, test, in);
}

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

bool IsOliveGold(int, int, const Rgb& c) {
  if (c[0] < 50) return false;
  const double g = double(c[1]) / c[0], b = double(c[2]) / c[0];
  return g > 0.81 && g < 0.93 && b > 0.25 && b < 0.5;
}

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
        break;
      }
    }
  }
  const double slope = (n * sxy - sx * sy) / (n * syy - sy * sy);  // columns per row, rows down
  return std::atan(-slope) * 180 / std::numbers::pi;
}

}  // namespace quillmont::frametest
