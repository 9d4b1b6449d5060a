#pragma once

#include <array>

#include "frameformat/FlipBook.h"
#include "tools/renderer/Camera.h"
#include "tools/renderer/Model.h"
#include "tools/renderer/Pose.h"
#include "tools/renderer/Profile.h"

namespace quillmont::render {

using Poses = std::array<Pose, kPartCount>;

// One pose for each frame of the viewer's flip-book: a cam position at a lift setting.
using quillmont::kCamPositions;
using quillmont::kLiftSettings;

// The one kinematic description of the valve train: where each part stands for a lift setting
// and a cam position. Every frame is posed from here by rigid transforms only.
//
// The chain: the cam turns 30 deg a position; the valve opens by the table's amount; the link's
// lower end goes with the valve; the lever swings about its boss until its bridge meets the link's
// tip; the crescent turns on its pin in the lever's slot until it rests on the cam. The control
// member sets where the boss lies, and so the lever's resting place, and where the pin stands in
// the slot, for each lift setting.
class Mechanism {
 public:
  // The valve's openings are set in pixels along its axis as this camera shows it.
  explicit Mechanism(const Camera& camera);

  Poses PosesAt(int lift, int camPosition) const;

  // The cam's turn from its place at position 0, radians, right-handed about world z (a
  // clockwise turn in the picture is negative).
  static double CamTurn(int camPosition);
  // How far the valve stands off its seat, mm along its axis.
  double ValveOpening(int lift, int camPosition) const;

 private:
  Pose ControlFrame(int lift) const;
  Pose LeverAtRest(int lift) const;
  Pose LeverMeetingLink(int camPosition, const Pose& rest, Vec3 linkFoot) const;
  Vec3 LinkAlong(double angle) const;
  Vec3 LinkTip(const Pose& lever, const Pose& rest, Vec3 linkFoot) const;
  Pose CrescentOnPin(int lift, const Pose& lever, const Pose& cam) const;

  Vec3 valveAxis_;
  double axisPixelsPerMm_;
  Vec3 linkTipAtRest_;
  Profile noseOutline_;  // the cam's outline without its base circle
};

}  // namespace quillmont::render
