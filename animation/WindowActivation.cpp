/*
 * Tracks whether the window has shown and whether the application has just come back to it, and
 * turns each window event into the activation call it calls for.
 */
#include "animation/WindowActivation.h"

namespace quillmont {

ActivationCall WindowActivation::On(WindowEvent event) {
  switch (showing_) {
    case Showing::kNotYet:
      if (event == WindowEvent::kExposed || event == WindowEvent::kActivated) {
        showing_ = Showing::kShown;
        return ActivationCall::kFirstShowing;
      }
      return ActivationCall::kNone;
    case Showing::kShown:
      if (event == WindowEvent::kBackFromOutside) showing_ = Showing::kBackFromOutside;
      // Once shown, exposure and deactivation change nothing, and only an activation reaches
      // Form_Activate again.
      return event == WindowEvent::kActivated ? ActivationCall::kFromWithin : ActivationCall::kNone;
    case Showing::kBackFromOutside:
      // The window system's own activation that brings the application back.
      if (event == WindowEvent::kActivated) showing_ = Showing::kShown;
      return ActivationCall::kNone;
  }
  return ActivationCall::kNone;
}

}  // namespace quillmont
