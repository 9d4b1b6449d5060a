/*
 * Turns a PictureView into the sentence a screen reader hears, splitting the frame number into
 * lift setting and cam position.
 */
#include "app/accessibility/PictureView.h"

#include "frameformat/FlipBook.h"

namespace quillmont {

namespace {

// kStopped, and any value the switch does not name, reads as "stopped".
const char* MotionWords(Motion motion) {
  switch (motion) {
    case Motion::kForward:
      return "running forward";
    case Motion::kBackward:
      return "running backward";
    case Motion::kStopped:
      break;
  }
  return "stopped";
}

}  // namespace

std::string DescriptionOf(const PictureView& view) {
  // LiftOf and PositionOf count from 0, hence the +1: lift 0 and position 3 read as setting 1 and
  // position 4.
  std::string text = "Lift setting " + std::to_string(LiftOf(view.frame) + 1) + " of " +
                     std::to_string(kLiftSettings) + ", cam position " +
                     std::to_string(PositionOf(view.frame) + 1) + " of " +
                     std::to_string(kCamPositions) + ", ";
  // While scrubbing the animation stands between the pointer's steps, unless a key set it running.
  if (view.scrubbing && view.motion == Motion::kStopped) return text + "scrubbing";
  text += MotionWords(view.motion);
  // A run that a key started while scrubbing reads, for example, "running backward while
  // scrubbing".
  if (view.scrubbing) text += " while scrubbing";
  return text;
}

}  // namespace quillmont
