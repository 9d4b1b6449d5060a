#include "tools/renderer/Camera.h"

#include <cmath>

namespace quillmont::render {

namespace {
constexpr double kStandOff = 1000;  // mm in front of the origin: further than any part reaches
}

Camera::Camera() {
  // Both axes in camera space (x right, y up, z toward the viewer), from their picture angles.
  const Vec3 valve{std::sin(kValveAxisToSight) * std::cos(kValveAxisRise),
                   std::sin(kValveAxisToSight) * std::sin(kValveAxisRise),
                   -std::cos(kValveAxisToSight)};
  const Vec3 cam{std::sin(kCamAxisToSight) * std::cos(kCamAxisFall),
                 -std::sin(kCamAxisToSight) * std::sin(kCamAxisFall), std::cos(kCamAxisToSight)};
  // The world axes in camera space; the camera's axes in world space are the transpose.
  const Vec3 z = cam;
  const Vec3 x = Normalize(valve - z * Dot(valve, z));
  const Vec3 y = Cross(z, x);
  right_ = {x.x, y.x, z.x};
  up_ = {x.y, y.y, z.y};
  toward_ = {x.z, y.z, z.z};
  valveAxis_ = {Dot(valve, x), Dot(valve, y), Dot(valve, z)};
}

Camera Camera::Scaled(int scale) const {
  Camera scaled = *this;
  scaled.width = width * scale;
  scaled.height = height * scale;
  scaled.pixelsPerMm = pixelsPerMm * scale;
  // A pixel's centre is its index, so a frame pixel's edge i - 0.5 lands on device pixel
  // scale i's edge scale i - 0.5.
  scaled.originColumn = (originColumn + 0.5) * scale - 0.5;
  scaled.originRow = (originRow + 0.5) * scale - 0.5;
  return scaled;
}

Ray Camera::RayThrough(double column, double row) const {
  const double across = (column - originColumn) / pixelsPerMm;
  const double upward = (originRow - row) / pixelsPerMm;
  return {right_ * across + up_ * upward + toward_ * kStandOff, -toward_};
}

Vec2 Camera::Project(Vec3 world) const {
  return {originColumn + pixelsPerMm * Dot(world, right_),
          originRow - pixelsPerMm * Dot(world, up_)};
}

}  // namespace quillmont::render
