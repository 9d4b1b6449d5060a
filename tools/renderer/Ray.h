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

// The ray's stretch between two parallel planes a <= p.axis <= b; false when it misses them.
inline bool SlabSpan(double origin, double dir, double a, double b, double& t0, double& t1) {
  if (std::fabs(dir) < 1e-12) {
    t0 = -1e30;
    t1 = 1e30;
    return origin >= a && origin <= b;
  }
  double u = (a - origin) / dir, v = (b - origin) / dir;
  if (u > v) std::swap(u, v);
  t0 = u;
  t1 = v;
  return true;
}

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
    double a = 0, b = 0;
    if (!SlabSpan(o[i], d[i], l[i], h[i], a, b)) return false;
    t0 = std::fmax(t0, a);
    t1 = std::fmin(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace quillmont::render
