#pragma once

#include <string>

#include "animation/Motion.h"

namespace quillmont {

// What a screen reader is told of the picture: the frame the last tick showed, how the animation
// goes on from it, and whether the pointer scrubs.
struct PictureView {
  int frame = 0;
  Motion motion = Motion::kStopped;
  bool scrubbing = false;

  bool operator==(const PictureView&) const = default;
};

// The picture's short name, as a screen reader introduces it.
inline constexpr char kPictureName[] = "Valve train";

// "Lift setting 1 of 3, cam position 4 of 12, running forward": counted from 1, as people count.
std::string DescriptionOf(const PictureView& view);

}  // namespace quillmont
