#pragma once

#include <cmath>

#include "tools/renderer/Solid.h"

namespace quillmont::render {

// A ball about a point on local z: the link's rounded ends, which bear on a face at one point
// whatever the link's tilt.
class Sphere : public Solid {
 public:
  Sphere(double radius, double z, Surface surface = Surface::kSide)
      : r_(radius), z_(z), surface_(surface) {}

  void Spans(const Ray& ray, SpanList& out) const override {
    const Vec3 o{ray.origin.x, ray.origin.y, ray.origin.z - z_};
    const double a = Dot(ray.dir, ray.dir);
    const double b = Dot(o, ray.dir);
    const double disc = b * b - a * (Dot(o, o) - r_ * r_);
    if (disc <= 0) return;
    const double root = std::sqrt(disc);
    const double t0 = (-b - root) / a, t1 = (-b + root) / a;
    out.Add({t0, (o + ray.dir * t0) / r_, surface_}, {t1, (o + ray.dir * t1) / r_, surface_});
  }

  Bounds LocalBounds() const override {
    Bounds b;
    b.Add({-r_, -r_, z_ - r_});
    b.Add({r_, r_, z_ + r_});
    return b;
  }

 private:
  double r_, z_;
  Surface surface_;
};

}  // namespace quillmont::render
