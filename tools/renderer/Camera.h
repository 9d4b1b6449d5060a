#pragma once

#include <cmath>

#include "frameformat/FlipBook.h"
#include "tools/renderer/Ray.h"
#include "tools/renderer/Vec3.h"

namespace quillmont::render {

// A parallel projection: a part keeps its size in the picture wherever it moves.
//
// How the settings follow from the picture. The head's face (a 33 mm disc) shows as an ellipse
// 136 by 110 px: the full diameter gives the scale, 136 / 33 px per mm, and the short axis gives
// the valve axis' angle to the line of sight, acos(110 / 136) = 36 deg, so lengths along the axis
// show at sin 36 = 0.59. The short axis lies along the stem, which rises 26 deg in the picture.
// The cam shaft's end face (27 mm across) shows as 50 by 110 px, so its axis stands
// acos(50 / 110) = 63 deg from the line of sight; its notch path leans 9 deg, so the axis points
// right and 9 deg down. Those two axes, seen that way, fix the view; they meet at 86.5 deg.
//
// The world frame is the mechanism's: z along the cam shaft (toward its end face), x the valve
// axis' direction in the plane the linkage moves in, y = z cross x (upward). The valve axis leans
// out of that plane by a small angle (see ValveAxis()).
//
// The view's directions follow from those angles alone and are worked out on construction. What
// stays open to change is the picture: its size, scale, origin and sampling, which are read where
// they are used, so a copy made for another picture (the icon) needs nothing else.
class Camera {
 public:
  int width = kFrameWidth;  // picture size, pixels
  int height = kFrameHeight;
  double pixelsPerMm = 136.0 / 33.0;  // the head's 33 mm face spans 136 px
  // Where the world origin (the seated head's face centre) shows. Pixel (i, j) covers
  // [i - 0.5, i + 0.5) x [j - 0.5, j + 0.5), so a shape's mean pixel index is its centre.
  double originColumn = 89.5;
  double originRow = 288.5;
  int samplesPerSide = 4;  // 4 x 4 samples per pixel, so every edge is smooth

  Camera();

  // The same view drawn at `scale` device pixels per frame pixel: the picture's size and scale
  // grow by it, and frame pixel (i, j) covers device pixels (scale i, scale j) to
  // (scale i + scale - 1, scale j + scale - 1), so the scene lies on the same ground at either
  // density.
  Camera Scaled(int scale) const;

  // The ray through a picture point, starting well in front of the whole scene.
  Ray RayThrough(double column, double row) const;
  // Where a world point shows (column, row) in the picture.
  Vec2 Project(Vec3 world) const;
  // A camera-space direction (x right, y up, z toward the viewer) in world coordinates.
  Vec3 FromView(Vec3 view) const { return right_ * view.x + up_ * view.y + toward_ * view.z; }
  Vec3 Toward() const { return toward_; }
  // The valve axis in the world frame, from the seated head toward the collar.
  Vec3 ValveAxis() const { return valveAxis_; }
  // How long a millimetre along the valve axis shows, pixels.
  double AxisPixelsPerMm() const { return pixelsPerMm * std::sin(kValveAxisToSight); }

 private:
  static constexpr double kValveAxisToSight = 36 * kDegree;  // face ellipse 110 / 136 = cos 36
  static constexpr double kValveAxisRise = 26 * kDegree;     // the stem's picture rises 26 deg
  static constexpr double kCamAxisToSight = 63 * kDegree;    // end face ellipse 50 / 110 = cos 63
  static constexpr double kCamAxisFall = 9 * kDegree;        // the notch path leans 9 deg

  Vec3 right_, up_, toward_;
  Vec3 valveAxis_;
};

}  // namespace quillmont::render
