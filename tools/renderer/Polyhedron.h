#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "tools/renderer/Solid.h"

namespace quillmont::render {

// A convex solid: what lies on the inner side of every one of its planes. Each face is flat and
// takes one surface, so it shades as one flat colour: the control member's faces.
class Polyhedron : public Solid {
 public:
  struct Plane {
    Vec3 normal;    // unit, outward
    double offset;  // inside where Dot(normal, p) <= offset
    Surface surface = Surface::kSide;
  };
  // The plane with this outward normal through the point.
  static Plane Through(Vec3 point, Vec3 normal, Surface surface = Surface::kSide) {
    const Vec3 n = Normalize(normal);
    return {n, Dot(n, point), surface};
  }

  explicit Polyhedron(std::vector<Plane> planes) : planes_(std::move(planes)) {
    // The corners are where three planes meet inside all the others; they bound the solid.
    const std::size_t n = planes_.size();
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) {
        for (std::size_t k = j + 1; k < n; ++k) {
          Vec3 corner;
          if (Meet(planes_[i], planes_[j], planes_[k], corner) && Inside(corner))
            bounds_.Add(corner);
        }
      }
    }
  }

  void Spans(const Ray& ray, SpanList& out) const override {
    Boundary in{-1e30, {}, Surface::kSide}, exit{1e30, {}, Surface::kSide};
    for (const Plane& p : planes_) {
      const double along = Dot(p.normal, ray.dir);
      const double gap = p.offset - Dot(p.normal, ray.origin);
      if (std::fabs(along) < 1e-14) {
        if (gap < 0) return;  // parallel to the plane and outside it
        continue;
      }
      const double t = gap / along;
      if (along < 0 && t > in.t) in = {t, p.normal, p.surface};
      if (along > 0 && t < exit.t) exit = {t, p.normal, p.surface};
    }
    out.Add(in, exit);
  }

  Bounds LocalBounds() const override { return bounds_; }

 private:
  static constexpr double kOnPlane = 1e-9;

  bool Inside(Vec3 p) const {
    for (const Plane& plane : planes_) {
      if (Dot(plane.normal, p) > plane.offset + kOnPlane) return false;
    }
    return true;
  }
  // Where three planes meet, by Cramer's rule; false when two of them are parallel.
  static bool Meet(const Plane& a, const Plane& b, const Plane& c, Vec3& at) {
    const Vec3 bc = Cross(b.normal, c.normal);
    const double det = Dot(a.normal, bc);
    if (std::fabs(det) < 1e-12) return false;
    at = (bc * a.offset + Cross(c.normal, a.normal) * b.offset +
          Cross(a.normal, b.normal) * c.offset) /
         det;
    return true;
  }

  std::vector<Plane> planes_;
  Bounds bounds_;
};

}  // namespace quillmont::render
