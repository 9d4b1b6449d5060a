/*
 * Keeps the frame and motion of the last tick, reads the pointer mode live from the animation
 * state, and sends a DescriptionChanged event through the platform whenever its AnnouncementRule
 * allows.
 */
#include "app/accessibility/PictureAnnouncer.h"

#include <QAccessibleEvent>

#include "app/platform/Platform.h"
#include "app/window/Picture1.h"

namespace quillmont {

// Parented to the picture, so Of finds it and Qt deletes it with the picture.
PictureAnnouncer::PictureAnnouncer(Picture1& picture, const AnimationState& state,
                                   Platform& platform)
    : QObject(&picture), picture_(picture), state_(state), platform_(platform) {}

const PictureAnnouncer* PictureAnnouncer::Of(const Picture1& picture) {
  return picture.findChild<PictureAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
}

// Stored even while nobody listens, so Description is current for a screen reader that starts
// later.
void PictureAnnouncer::Shown(int frame, Motion motion) {
  frame_ = frame;
  motion_ = motion;
  if (platform_.AssistiveTechnologyListens()) Consider();
}

void PictureAnnouncer::PointerModeChanged() {
  if (platform_.AssistiveTechnologyListens()) Consider();
}

std::optional<PictureView> PictureAnnouncer::View() const {
  if (!frame_) return std::nullopt;
  return PictureView{*frame_, motion_, state_.MouseMode != 0};
}

QString PictureAnnouncer::Description() const {
  const std::optional<PictureView> view = View();
  return view ? QString::fromStdString(DescriptionOf(*view)) : QString();
}

void PictureAnnouncer::Consider() {
  const std::optional<PictureView> view = View();
  // The event carries no text; PictureAccessible answers the following Description query from
  // Description().
  if (!view || !rule_.Announce(*view, AnnouncementRule::Clock::now())) return;
  QAccessibleEvent event(&picture_, QAccessible::DescriptionChanged);
  platform_.Announce(event);
}

}  // namespace quillmont
