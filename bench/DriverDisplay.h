#pragma once

#include <X11/Xlib.h>

namespace quillmont {

// The X display a driver works on. Without one the driver ends (status 2), named by `who`. X
// errors are ignored from then on: a window that is read before it can be is simply not ready.
Display* OpenDriverDisplay(const char* who);

}  // namespace quillmont
