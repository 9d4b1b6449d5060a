#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "animation/AnimationState.h"
#include "animation/Motion.h"
#include "app/accessibility/AnnouncementRule.h"
#include "app/accessibility/PictureView.h"

namespace quillmont {

class Picture1;
class Platform;

// What a screen reader is told of Picture1: the frame the last tick showed and how the animation
// goes on from it, with the pointer mode as it is now. Lives as a child of the picture, where its
// accessible interface finds it. Every tick pays only for keeping two numbers while no assistive
// technology listens; while one does, changes are announced by the AnnouncementRule.
class PictureAnnouncer final : public QObject {
  Q_OBJECT

 public:
  // `state` is read for the pointer mode only: the rest is what the ticks showed.
  PictureAnnouncer(Picture1& picture, const AnimationState& state, Platform& platform);

  // The one of `picture`, if it has one.
  static const PictureAnnouncer* Of(const Picture1& picture);

  // A tick showed `frame`, going on as `motion`.
  void Shown(int frame, Motion motion);
  // A click switched the pointer mode.
  void PointerModeChanged();

  // Empty until a frame is shown.
  std::optional<PictureView> View() const;
  QString Description() const;

 private:
  void Consider();

  Picture1& picture_;
  const AnimationState& state_;
  Platform& platform_;
  std::optional<int> frame_;
  Motion motion_ = Motion::kStopped;
  AnnouncementRule rule_;
};

}  // namespace quillmont
