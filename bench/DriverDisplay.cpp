#include "bench/DriverDisplay.h"

#include <cstdio>
#include <cstdlib>

namespace quillmont {
namespace {

// Reading a window that is not yet viewable fails with BadMatch: that only means "not yet".
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

}  // namespace

Display* OpenDriverDisplay(const char* who) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: no X display\n", who);
    std::exit(2);
  }
  XSetErrorHandler(IgnoreXError);
  return display;
}

}  // namespace quillmont
