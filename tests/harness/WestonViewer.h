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

// The real viewer under the test's weston: found in weston's scene graph by its pid, watched
// through the pixels of weston's output and driven with real input through the X server weston
// takes its seat's input from. Its caption and size come from what weston logs of its requests.
// Weston leaves the title bar to the viewer, which draws its own above the client area.
class WestonViewer : public ViewerOnScreen {
 public:
  // Starts the viewer and returns once its window shows a frame.
  WestonViewer(Weston& compositor, const std::vector<std::string>& variables = {});
  ~WestonViewer() override;

  ChildProcess& process() override { return process_; }
  Weston& compositor() { return compositor_; }
  // The last title the viewer gave its toplevel.
  std::string Caption() override;
  // The window's geometry as the viewer last set it: with the title bar it draws itself.
  std::pair<int, int> WindowGeometry();
  // The height of that title bar, as the window first showed.
  int titleBarHeight() const { return titleBarHeight_; }
  // The window's geometry below that title bar.
  std::pair<int, int> DeviceSize() override;
  // Where weston shows the window now.
  Weston::Placement Placement();

  RgbImage Grab() override;

  // --- input ---
  void Keys(const std::vector<std::string>& keysyms) override {
    compositor_.server().Keys(keysyms);
  }
  void MovePointer(int x, int y) override;
  Point ClientOrigin() override { return origin_; }
  void FollowWindow() override;
  void Click() override;
  void DoubleClick() override;
  // Weston sends no close request of its own, and the viewer's title bar has no close button.
  void RequestClose() override {
    throw HarnessFailure("no close request reaches a window under weston");
  }

 private:
  Weston& compositor_;
  ChildProcess process_;
  Point origin_{-1, -1};  // the client area's top-left corner on the output
  int titleBarHeight_ = 0;
};

// The last "xdg_surface@N.set_window_geometry(0, 0, W, H)" in a compositor's log, as (W, H).
std::optional<std::pair<int, int>> LastWindowGeometry(const std::string& log);
// The last "xdg_toplevel@N.set_title("...")" in a compositor's log.
std::optional<std::string> LastTitle(const std::string& log);

}  // namespace quillmont::harness
