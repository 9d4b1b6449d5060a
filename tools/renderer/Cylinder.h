/*
 * Intersects a ray with a capped round bar by cutting it against the slab z0..z1 and the infinite
 * round tube, then taking the later entry and the earlier exit as one span. Each boundary carries
 * a radial normal on the side or an axial one on a cap.
 */
#pragma once

#include <cmath>

#include "tools/renderer/Solid.h"

namespace quillmont::render {

// A solid round bar along local z from z0 to z1. Tubes are a cylinder minus a narrower one.
class Cylinder : public Solid {
 public:
  Cylinder(double radius, double z0, double z1, Surface side = Surface::kSide,
           Surface ends = Surface::kSide)
      : r_(radius), z0_(z0), z1_(z1), side_(side), cap_(ends) {}

  void Spans(const Ray& ray, SpanList& out) const override {
    double zt0, zt1;
    if (!SlabSpan(ray.origin.z, ray.dir.z, z0_, z1_, zt0, zt1)) return;
    // Half-b form of the quadratic, where a t² + 2b t + c = 0 gives the tube crossings.
    const double a = ray.dir.x * ray.dir.x + ray.dir.y * ray.dir.y;
    const double b = ray.origin.x * ray.dir.x + ray.origin.y * ray.dir.y;
    const double c = ray.origin.x * ray.origin.x + ray.origin.y * ray.origin.y - r_ * r_;
    double rt0 = -1e30, rt1 = 1e30;
    // A ray parallel to the axis: if it lies inside the radius, the tube is unbounded along it.
    if (a < 1e-14) {
      if (c > 0) return;
    } else {
      const double disc = b * b - a * c;
      // A tangent graze (disc = 0) yields no span.
      if (disc <= 0) return;
      const double root = std::sqrt(disc);
      rt0 = (-b - root) / a;
      rt1 = (-b + root) / a;
    }
    const Vec3 capIn{0, 0, ray.dir.z > 0 ? -1.0 : 1.0};
    // Whichever crossing comes later decides the entry face: the side if the ray enters through
    // the round wall, else a cap.
    Boundary in =
        rt0 > zt0 ? Boundary{rt0, Radial(ray.At(rt0)), side_} : Boundary{zt0, capIn, cap_};
    Boundary outB =
        rt1 < zt1 ? Boundary{rt1, Radial(ray.At(rt1)), side_} : Boundary{zt1, -capIn, cap_};
    out.Add(in, outB);
  }

  Bounds LocalBounds() const override {
    Bounds b;
    b.Add({-r_, -r_, z0_});
    b.Add({r_, r_, z1_});
    return b;
  }

 private:
  // A point on the side lies at radius r_, so dividing by it gives a unit normal.
  Vec3 Radial(Vec3 p) const { return Vec3{p.x, p.y, 0} / r_; }
  double r_, z0_, z1_;
  Surface side_, cap_;
};

}  // namespace quillmont::render
