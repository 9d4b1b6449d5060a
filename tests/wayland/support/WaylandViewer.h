#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/FrameCatalog.h"
#include "tests/wayland/support/Compositor.h"

namespace quillmont::e2e {

using Duration = std::chrono::milliseconds;

// The real viewer under the test's sway, natively or through Xwayland: found in sway's tree by
// its pid, watched through screenshots of the output (grim) and driven through sway's seat (the
// rig's virtual keyboard and pointer). A screenshot takes 70 to 150 ms here, so exact frames are
// judged when the picture stands or changes slowly; what reaches the compositor at the start pace
// is counted from its log instead.
class WaylandViewer {
 public:
  // Starts the viewer and returns once its window shows a frame.
  WaylandViewer(Compositor& compositor, Compositor::Client client);
  WaylandViewer(const WaylandViewer&) = delete;
  WaylandViewer& operator=(const WaylandViewer&) = delete;
  ~WaylandViewer() = default;

  ChildProcess& process() { return process_; }
  int firstFrame() const { return firstFrame_; }
  // The window's node in sway's tree, as it is now.
  Json Node() const;

  // --- what is on screen ---
  RgbImage Grab();
  std::optional<int> FrameOnScreen();
  int Frame();
  int WaitForChange(int from, Duration timeout = kChangeTimeout);
  std::optional<int> ChangeWithin(int frame, Duration still);
  int WaitUntilStill(Duration still, Duration timeout = kStillTimeout);

  // --- input ---
  void Keys(const std::vector<std::string>& keysyms) { compositor_.Keys(keysyms); }
  // The pointer to client pixel (x, y): sway warps it there, so arriving gives no move of its own.
  void MovePointer(int x, int y);
  // In mouse mode 0: puts the pointer where its position gives about this DelayCount.
  void SetPace(double delayCount);
  void Click();
  void DoubleClick();
  // The compositor's close request (xdg_toplevel.close, or WM_DELETE_WINDOW under Xwayland).
  void RequestClose();

  std::optional<int> WaitForExit(Duration timeout) { return process_.WaitFor(timeout); }

  static constexpr Duration kChangeTimeout{4000};
  static constexpr Duration kStillTimeout{8000};

 private:
  void FindWindow();
  void WaitForClickSpacing();

  Compositor& compositor_;
  ChildProcess process_;
  int contentX_ = 0;  // the client area's top-left corner on the output
  int contentY_ = 0;
  std::optional<int> lastSeen_;
  // Where the compositor draws the pointer over the picture, once it has put it there.
  std::optional<PixelBox> pointer_;
  int firstFrame_ = -1;
  std::chrono::steady_clock::time_point lastClick_{};
};

// When the compositor received each commit of the busiest surface (the viewer's window) in `log`,
// in milliseconds on the log's own clock.
std::vector<double> SurfaceCommitTimes(const std::string& log);

}  // namespace quillmont::e2e
