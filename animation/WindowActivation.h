#pragma once

namespace quillmont {

// What the main window goes through, as far as its activation is concerned.
enum class WindowEvent {
  kExposed,          // it is on screen for real
  kActivated,        // it became the active window
  kDeactivated,      // it stopped being the active window
  kBackFromOutside,  // the application turned active again, with this window focused
};

// What an event calls for from Form_Activate.
enum class ActivationCall {
  kNone,
  kFirstShowing,  // the window is on screen: the first activation, started from the event loop
  kFromWithin,    // an activation from within the application: a later activation, at once
};

// Which of the window's events are activations of its own. The first one is its first showing,
// whether it is exposed first (where nothing activates it, or a manager leaves it unfocused) or
// activated first. After that, an activation is the window system's when the application has just
// come back from outside in it (the focus left for another program and returned, or the window
// system confirming the first showing): no activation of ours, the animation goes on as it was.
// Any other activation comes from within the application and calls Form_Activate again.
class WindowActivation {
 public:
  ActivationCall On(WindowEvent event);

 private:
  enum class Showing {
    kNotYet,           // not on screen yet
    kShown,            // on screen: an activation comes from within the application
    kBackFromOutside,  // the application has just turned active in it: the next one is not ours
  };

  Showing showing_ = Showing::kNotYet;
};

}  // namespace quillmont
