#pragma once

#include <cmath>
#include <utility>

#include "tools/renderer/Vec3.h"

namespace quillmont::render {

struct Ray {
  Vec3 origin;
  Vec3 dir;
  Vec3 At(double t) const { return origin + dir * t; }
};

struct Interval {
  double min;
  double max;
  bool Contains(double t) const { return min <= t && t <= max; }
};

// An axis-aligned box, used to keep rays away from parts they cannot meet.
struct Bounds {
  Vec3 lo{1e30, 1e30, 1e30};
  Vec3 hi{-1e30, -1e30, -1e30};
  void Add(Vec3 p) {
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
  }
  // Whether the ray passes through the box before max; a cheap test before the exact one.
  bool Meets(const Ray& ray, double max) const;
  Vec3 Corner(int i) const {
    return {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
  }
};

inline bool Bounds::Meets(const Ray& ray, double max) const {
  double t0 = 0, t1 = max;
  const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const double d[3] = {ray.dir.x, ray.dir.y, ray.dir.z};
  const double l[3] = {lo.x, lo.y, lo.z};
  const double h[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12) {
      if (o[i] < l[i] || o[i] > h[i]) return false;
      continue;
    }
    double a = (l[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::fmax(t0, a);
    t1 = std::fmin(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace quillmont::render
