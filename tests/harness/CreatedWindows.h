#pragma once

#include <X11/Xlib.h>

namespace quillmont::harness {

// Watches the windows created on a display's root, from construction on: a program's top-level
// window shows there the moment it is created, at the size the program asks for, before any window
// manager frames or maps it. For timing a start from the spawn, where polling the tree would be
// late.
class CreatedWindows {
 public:
  explicit CreatedWindows(Display* display);

  // Reads the pending events up to the next window created at `width` x `height` and returns it;
  // None once none is pending. Later events stay queued for the next call.
  Window NextOfSize(int width, int height);
  // Drops every creation seen so far, such as those of an earlier program.
  void Forget();

 private:
  Display* display_;
};

}  // namespace quillmont::harness
