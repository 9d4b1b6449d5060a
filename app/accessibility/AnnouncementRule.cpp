/*
 * Marks each new view as a pending progress or user change and releases it once its gap since the
 * last announcement has passed.
 */
#include "app/accessibility/AnnouncementRule.h"

#include <algorithm>

#include "frameformat/FlipBook.h"

namespace quillmont {

// Only the cam position may differ: the same non-stopped motion, the same scrubbing and the same
// lift setting.
bool AnnouncementRule::IsProgress(const PictureView& before, const PictureView& after) {
  return after.motion != Motion::kStopped && after.motion == before.motion &&
         after.scrubbing == before.scrubbing && LiftOf(after.frame) == LiftOf(before.frame);
}

bool AnnouncementRule::Announce(const PictureView& view, Clock::time_point now) {
  if (!seenAny_ || view != seen_) {
    const Pending change =
        seenAny_ && IsProgress(seen_, view) ? Pending::kProgress : Pending::kUserChange;
    // The enum's order makes max keep a pending user change from being lowered to progress by a
    // later tick.
    pending_ = std::max(pending_, change);
    seen_ = view;
    seenAny_ = true;
  }
  if (pending_ == Pending::kNothing) return false;
  const Clock::duration gap = pending_ == Pending::kUserChange ? kUserGap : kRunGap;
  // For example, a user change 60 ms after the last announcement waits; a tick 100 ms or more
  // after it announces.
  if (announcedAny_ && now - lastAnnounced_ < gap) return false;
  pending_ = Pending::kNothing;
  lastAnnounced_ = now;
  announcedAny_ = true;
  return true;
}

}  // namespace quillmont
