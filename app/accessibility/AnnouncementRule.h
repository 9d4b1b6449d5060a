#pragma once

#include <chrono>

#include "app/accessibility/PictureView.h"

namespace quillmont {

// Which changes of the picture a screen reader hears of, and when. What the user does (a step, a
// stop, a run started or turned, another lift setting, the other pointer mode) is announced at
// once; a running animation's own progress at most every kRunGap, so that a run at full speed
// does not flood the screen reader. Changes that come faster than kUserGap apart (a pointer
// scrubbing, a held key) are gathered: the latest is announced once the gap has passed.
class AnnouncementRule {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr Clock::duration kUserGap = std::chrono::milliseconds(100);
  static constexpr Clock::duration kRunGap = std::chrono::milliseconds(500);

  // The picture shows `view` at `now` (after a tick, or a click that switched the pointer mode);
  // true when a change of it is to be announced now. Called again on each tick, it announces a
  // change that had to wait as soon as its gap has passed.
  bool Announce(const PictureView& view, Clock::time_point now);

 private:
  enum class Pending { kNothing, kProgress, kUserChange };

  static bool IsProgress(const PictureView& before, const PictureView& after);

  PictureView seen_;
  bool seenAny_ = false;
  Pending pending_ = Pending::kNothing;
  Clock::time_point lastAnnounced_{};
  bool announcedAny_ = false;
};

}  // namespace quillmont
