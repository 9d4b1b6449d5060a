/*
 * Watches window creations on the display's root through Xlib's event queue: the constructor
 * subscribes and empties the queue, NextOfSize consumes events up to a size match, and Forget
 * discards whatever is queued.
 */
#include "tests/harness/CreatedWindows.h"

namespace quillmont::harness {

CreatedWindows::CreatedWindows(Display* display) : display_(display) {
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  Forget();
}

Window CreatedWindows::NextOfSize(int width, int height) {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // Events read here that do not match are consumed and lost, not put back in the queue.
    if (event.type == CreateNotify && event.xcreatewindow.width == width &&
        event.xcreatewindow.height == height) {
      return event.xcreatewindow.window;
    }
  }
  return None;
}

// XSync waits until the server has handled every request sent so far, and True then discards all
// queued events.
void CreatedWindows::Forget() { XSync(display_, True); }

}  // namespace quillmont::harness
