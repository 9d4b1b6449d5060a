#pragma once

#include <cmath>
#include <vector>

#include "tools/renderer/Vec3.h"

namespace quillmont::render {

// One straight piece of an outline. Normals are given at both ends, so an arc built of pieces
// shades as a smooth curve while a corner keeps its crease.
struct ProfileEdge {
  Vec2 p0, p1;
  Vec2 n0, n1;  // outward unit normals at p0 and p1
};

// A flat outline of closed loops, built like a pen path: outer loops counter-clockwise, holes
// clockwise, so the outward side is always to the right of the pen.
class Profile {
 public:
  Profile& MoveTo(Vec2 p) {
    Close();
    start_ = pen_ = p;
    open_ = true;
    return *this;
  }
  Profile& LineTo(Vec2 p) {
    const Vec2 n = RightNormal(p - pen_);
    edges.push_back({pen_, p, n, n});
    pen_ = p;
    return *this;
  }
  // Follows the circle about centre from the pen through the given sweep (radians,
  // counter-clockwise when positive).
  Profile& Arc(Vec2 centre, double sweep, int segments) {
    const Vec2 d = pen_ - centre;
    const double radius = std::hypot(d.x, d.y);
    const double start = std::atan2(d.y, d.x);
    const double sign =
        sweep > 0 ? 1.0 : -1.0;  // outward is away from the centre when turning left
    for (int i = 1; i <= segments; ++i) {
      const double a0 = start + sweep * (i - 1) / segments;
      const double a1 = start + sweep * i / segments;
      const Vec2 q1 = centre + Vec2{std::cos(a1), std::sin(a1)} * radius;
      edges.push_back({pen_, q1, Vec2{std::cos(a0), std::sin(a0)} * sign,
                       Vec2{std::cos(a1), std::sin(a1)} * sign});
      pen_ = q1;
    }
    return *this;
  }
  Profile& Close() {
    if (open_ && (pen_.x != start_.x || pen_.y != start_.y)) LineTo(start_);
    open_ = false;
    return *this;
  }
  Profile& Circle(Vec2 centre, double radius, int segments) {
    MoveTo(centre + Vec2{radius, 0});
    Arc(centre, 2 * kPi, segments);
    edges.back().p1 = start_;  // shut the loop exactly
    pen_ = start_;
    return Close();
  }

  std::vector<ProfileEdge> edges;

 private:
  static Vec2 RightNormal(Vec2 d) {
    const double l = std::hypot(d.x, d.y);
    return {d.y / l, -d.x / l};
  }
  Vec2 start_{}, pen_{};
  bool open_ = false;
};

}  // namespace quillmont::render
