/*
 * Connects to the display named by DISPLAY and makes X errors non-fatal for the whole process. The
 * name is kept so that client programs are pointed at the same display.
 */
#include "tests/harness/GivenDisplay.h"

#include <cstdlib>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

namespace {

int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

}  // namespace

GivenDisplay::GivenDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') throw HarnessFailure("no X display (DISPLAY is not set)");
  name_ = name;
  display_.reset(XOpenDisplay(name));
  if (display_ == nullptr) throw HarnessFailure("cannot connect to the X display " + name_);
  // The handler is process-wide, so every Xlib connection in the process ignores errors from here
  // on.
  XSetErrorHandler(IgnoreXError);
}

std::vector<std::string> GivenDisplay::ClientEnvironment() const {
  return EnvironmentForDisplay(name_);
}

}  // namespace quillmont::harness
