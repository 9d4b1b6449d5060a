#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace quillmont::harness {

// The X display this process was started under (DISPLAY), for a program that runs inside a session
// someone else started, such as a benchmark driver under the session tool. X errors are ignored
// rather than fatal: reading a window before it can be read fails with BadMatch, which only means
// "not yet" (an XErrorTrap still reads them where they matter).
class GivenDisplay {
 public:
  // Throws HarnessFailure when there is none.
  GivenDisplay();

  Display* display() const { return display_.get(); }
  Window root() const { return DefaultRootWindow(display_.get()); }
  // The environment for a program that is to run there: this process's own, its session bus
  // included, with DISPLAY the given one.
  std::vector<std::string> ClientEnvironment() const;

 private:
  std::string name_;
  std::unique_ptr<Display, int (*)(Display*)> display_{nullptr, XCloseDisplay};
};

}  // namespace quillmont::harness
