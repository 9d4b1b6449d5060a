#pragma once

#include <array>

#include "tools/renderer/Model.h"
#include "tools/renderer/Profile.h"
#include "tools/renderer/Pose.h"

namespace quillmont::render {

using Poses = std::array<Pose, kPartCount>;

constexpr int kCamPositions = 12;
constexpr int kLiftSettings = 3;

// The one kinematic description of the valve train: where each part stands for a lift setting
// and a cam position. Every frame is posed from here by rigid transforms only.
class Mechanism {
 public:
  // valveAxis: the valve's unit axis in the world, from the seated head toward the collar.
  explicit Mechanism(Vec3 valveAxis);

  Poses Pose(int lift, int camPosition) const;

  // The cam's turn from its place at position 0, radians, right-handed about world z (a
  // clockwise turn in the picture is negative).
  static double CamTurn(int camPosition);
  // The control member's frame for a lift setting: origin at its notched disc's centre.
  render::Pose ControlFrame(int lift) const;

 private:
  render::Pose CrescentOnHeel(const render::Pose& lever, const render::Pose& cam) const;

  Vec3 valveAxis_;
  Profile camOutline_;
};

}  // namespace quillmont::render
