#pragma once

#include <cmath>

#include "tools/renderer/Vec3.h"

namespace quillmont::render {

// A rigid transform: local point p goes to rotation * p + offset in the parent frame.
// Every part is placed by one of these, so the same model yields every frame.
struct Pose {
  Vec3 col[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // the local axes seen in the parent frame
  Vec3 offset{};

  Vec3 Rotate(Vec3 v) const { return col[0] * v.x + col[1] * v.y + col[2] * v.z; }
  Vec3 Apply(Vec3 p) const { return Rotate(p) + offset; }
  // The rotation is orthonormal, so its inverse is its transpose.
  Vec3 UnRotate(Vec3 v) const { return {Dot(col[0], v), Dot(col[1], v), Dot(col[2], v)}; }
  Vec3 UnApply(Vec3 p) const { return UnRotate(p - offset); }

  // this after inner: first inner, then this.
  Pose operator*(const Pose& inner) const {
    Pose out;
    for (int i = 0; i < 3; ++i) out.col[i] = Rotate(inner.col[i]);
    out.offset = Apply(inner.offset);
    return out;
  }

  static Pose Translation(Vec3 t) {
    Pose p;
    p.offset = t;
    return p;
  }
  // Right-handed turn by angle (radians) about a unit axis through the origin.
  static Pose Rotation(Vec3 axis, double angle) {
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    const Vec3 a = axis;
    Pose p;
    p.col[0] = {c + a.x * a.x * k, a.y * a.x * k + a.z * s, a.z * a.x * k - a.y * s};
    p.col[1] = {a.x * a.y * k - a.z * s, c + a.y * a.y * k, a.z * a.y * k + a.x * s};
    p.col[2] = {a.x * a.z * k + a.y * s, a.y * a.z * k - a.x * s, c + a.z * a.z * k};
    return p;
  }
  // Turn about an axis through a given point.
  static Pose RotationAbout(Vec3 point, Vec3 axis, double angle) {
    return Translation(point) * Rotation(axis, angle) * Translation(-point);
  }
  // A frame whose local z runs along the given direction, local x as close to hint as it can be.
  static Pose Frame(Vec3 origin, Vec3 zAxis, Vec3 xHint) {
    Pose p;
    const Vec3 z = Normalize(zAxis);
    const Vec3 x = Normalize(xHint - z * Dot(xHint, z));
    p.col[0] = x;
    p.col[1] = Cross(z, x);
    p.col[2] = z;
    p.offset = origin;
    return p;
  }
};

}  // namespace quillmont::render
