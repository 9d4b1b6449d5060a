/*
 * Intersects a ray with an axis-aligned box by the slab method. The ray's span inside the box runs
 * from the latest slab entry to the earliest slab exit. Each end records the outward normal of the
 * face whose slab set it.
 */
#pragma once

#include "tools/renderer/Solid.h"

namespace quillmont::render {

// An axis-aligned block in its own frame; posed blocks come from the part's transform.
class Box : public Solid {
 public:
  Box(Vec3 lo, Vec3 hi, Surface surface = Surface::kSide) : lo_(lo), hi_(hi), surface_(surface) {}

  void Spans(const Ray& ray, SpanList& out) const override {
    const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const double d[3] = {ray.dir.x, ray.dir.y, ray.dir.z};
    const double lo[3] = {lo_.x, lo_.y, lo_.z};
    const double hi[3] = {hi_.x, hi_.y, hi_.z};
    // Starts far out so that the first axis always narrows both ends.
    Boundary in{-1e30, {}, surface_}, exit{1e30, {}, surface_};
    for (int axis = 0; axis < 3; ++axis) {
      double t0, t1;
      // If a slab is missed, the ray misses the box and no span is added.
      if (!SlabSpan(o[axis], d[axis], lo[axis], hi[axis], t0, t1)) return;
      const double sign = d[axis] > 0 ? 1.0 : -1.0;
      // The entry face opposes the ray. A ray heading +x enters through the lo.x face, whose
      // outward normal is -x.
      if (t0 > in.t) in = {t0, AxisNormal(axis, -sign), surface_};
      if (t1 < exit.t) exit = {t1, AxisNormal(axis, sign), surface_};
    }
    out.Add(in, exit);
  }

  Bounds LocalBounds() const override {
    Bounds b;
    b.Add(lo_);
    b.Add(hi_);
    return b;
  }

 private:
  static Vec3 AxisNormal(int axis, double sign) {
    return {axis == 0 ? sign : 0.0, axis == 1 ? sign : 0.0, axis == 2 ? sign : 0.0};
  }
  Vec3 lo_, hi_;
  Surface surface_;
};

}  // namespace quillmont::render
