#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "tools/renderer/Profile.h"
#include "tools/renderer/Solid.h"

namespace quillmont::render {

// A flat outline swept along local z from z0 to z1: the fork, the crescent, the block, the cam
// disc. The outline's sides take `side`, the two flat faces `ends`.
class Prism : public Solid {
 public:
  Prism(Profile profile, double z0, double z1, Surface side = Surface::kSide,
        Surface ends = Surface::kSide)
      : edges_(std::move(profile.Close().edges)), z0_(z0), z1_(z1), side_(side), cap_(ends) {
    for (const auto& e : edges_) {
      bounds_.Add({e.p0.x, e.p0.y, z0_});
      bounds_.Add({e.p0.x, e.p0.y, z1_});
    }
  }

  void Spans(const Ray& ray, SpanList& out) const override {
    double zt0, zt1;
    if (!SlabSpan(ray.origin.z, ray.dir.z, z0_, z1_, zt0, zt1)) return;
    const Vec3 capIn{0, 0, ray.dir.z > 0 ? -1.0 : 1.0};
    const Boundary slabIn{zt0, capIn, cap_}, slabOut{zt1, -capIn, cap_};

    const double dx = ray.dir.x, dy = ray.dir.y;
    if (dx * dx + dy * dy < 1e-14) {  // along the sweep: inside the outline or not at all
      if (Inside({ray.origin.x, ray.origin.y})) out.Add(slabIn, slabOut);
      return;
    }
    // Crossings of the ray's shadow on the outline's plane with every edge.
    std::array<Boundary, std::size_t{2} * SpanList::kCapacity> cross;
    std::size_t n = 0;
    for (const auto& e : edges_) {
      const Vec2 d = e.p1 - e.p0;
      const double den = dx * d.y - dy * d.x;
      if (std::fabs(den) < 1e-14) continue;
      const Vec2 w{e.p0.x - ray.origin.x, e.p0.y - ray.origin.y};
      const double t = (w.x * d.y - w.y * d.x) / den;
      const double s = (w.x * dy - w.y * dx) / den;
      if (s < 0 || s >= 1 || n == cross.size()) continue;
      const Vec2 nn = e.n0 * (1 - s) + e.n1 * s;
      cross[n++] = {t, Normalize(Vec3{nn.x, nn.y, 0}), side_};
    }
    std::sort(cross.begin(), cross.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Boundary& a, const Boundary& b) { return a.t < b.t; });
    // The shadow line starts outside the outline, so crossings alternate in and out.
    for (std::size_t i = 0; i + 1 < n; i += 2) {
      const Boundary& in = cross[i].t > slabIn.t ? cross[i] : slabIn;
      const Boundary& exit = cross[i + 1].t < slabOut.t ? cross[i + 1] : slabOut;
      out.Add(in, exit);
    }
  }

  Bounds LocalBounds() const override { return bounds_; }

 private:
  bool Inside(Vec2 p) const {
    bool inside = false;
    for (const auto& e : edges_) {
      if ((e.p0.y > p.y) != (e.p1.y > p.y) &&
          p.x < e.p0.x + (p.y - e.p0.y) * (e.p1.x - e.p0.x) / (e.p1.y - e.p0.y)) {
        inside = !inside;
      }
    }
    return inside;
  }

  std::vector<ProfileEdge> edges_;
  double z0_, z1_;
  Surface side_, cap_;
  Bounds bounds_;
};

}  // namespace quillmont::render
