#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/harness/Limits.h"

namespace quillmont::harness {

// Input made through the XTEST extension straight from the test's own connection: thousands of
// events go out in one buffer, far faster than a helper program per event. The server handles
// them as real device input, so they reach whichever window has the focus or the pointer.
class FakeInput {
 public:
  explicit FakeInput(Display* display);

  // Presses and releases each key in turn (keysym names as xdotool takes them), with Shift held
  // around the keys that need it. Returns once the server has handled every event.
  void Keys(const std::vector<std::string>& keysyms);
  // Moves the pointer to each point in turn, in `window`'s coordinates; returns once the server
  // has handled every move.
  void Moves(Window window, const std::vector<Point>& points);

 private:
  Display* display_;
};

}  // namespace quillmont::harness
