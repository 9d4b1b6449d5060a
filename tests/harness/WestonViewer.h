#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/ViewerOnScreen.h"
#include "tests/harness/Weston.h"

namespace quillmont::harness {

// The real viewer under the test's weston, seen only through what the compositor logs of its
// requests: weston lets no client outside read the screen or send input, so a test learns the
// window's caption and size there, and whether it runs from its commits.
class WestonViewer : public ViewerOnScreen {
 public:
  // Starts the viewer and returns once its window has a size and a caption.
  WestonViewer(Weston& compositor, const std::vector<std::string>& variables = {});

  ChildProcess& process() override { return process_; }
  Weston& compositor() { return compositor_; }
  // The last title the viewer gave its toplevel.
  std::string Caption() override;
  // The window's geometry as the viewer last set it: with the title bar it draws itself.
  std::pair<int, int> DeviceSize() override;

  // What weston does not offer a client outside.
  RgbImage Grab() override { throw Unavailable("reading the screen"); }
  void MovePointer(int /*x*/, int /*y*/) override { throw Unavailable("pointer input"); }
  Point ClientOrigin() override { throw Unavailable("a window's position"); }
  void Keys(const std::vector<std::string>& /*keysyms*/) override { throw Unavailable("keys"); }
  void Click() override { throw Unavailable("pointer input"); }
  void DoubleClick() override { throw Unavailable("pointer input"); }
  void RequestClose() override { throw Unavailable("a close request"); }

 private:
  static HarnessFailure Unavailable(const std::string& what);

  Weston& compositor_;
  ChildProcess process_;
};

// The last "xdg_surface@N.set_window_geometry(0, 0, W, H)" in a compositor's log, as (W, H).
std::optional<std::pair<int, int>> LastWindowGeometry(const std::string& log);
// The last "xdg_toplevel@N.set_title("...")" in a compositor's log.
std::optional<std::string> LastTitle(const std::string& log);

}  // namespace quillmont::harness
