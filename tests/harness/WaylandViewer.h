#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Sway.h"
#include "tests/harness/ViewerOnScreen.h"

namespace quillmont::harness {

// The real viewer under the test's sway, natively or through Xwayland: found in sway's tree by
// its pid, watched through screenshots of the output (grim) and driven through sway's seat (the
// rig's virtual keyboard and pointer). A screenshot takes 70 to 150 ms here, so exact frames are
// judged when the picture stands or changes slowly; what reaches the compositor at the start pace
// is counted from its log instead.
class WaylandViewer : public ViewerOnScreen {
 public:
  // Starts the viewer and returns once its window shows a frame.
  // `variables` ("NAME=value") are added to its environment.
  WaylandViewer(Sway& compositor, Compositor::Client client,
                const std::vector<std::string>& variables = {});

  ChildProcess& process() override { return process_; }
  Sway& compositor() { return compositor_; }
  // The window's node in sway's tree, as it is now.
  nlohmann::json Node() const;

  RgbImage Grab() override;

  // --- input ---
  void Keys(const std::vector<std::string>& keysyms) override { compositor_.Keys(keysyms); }
  // The pointer to client pixel (x, y): sway warps it there, so arriving gives no move of its own.
  void MovePointer(int x, int y) override;
  // In the output's layout, whose pixels are the window's at any output scale.
  Point ClientOrigin() override { return {contentX_, contentY_}; }
  void FollowWindow() override;
  void Click() override;
  void DoubleClick() override;
  // The compositor's close request (xdg_toplevel.close, or WM_DELETE_WINDOW under Xwayland).
  void RequestClose() override;

  // The median gap between the window's commits, as the compositor received them.
  std::optional<Duration> RecordedTick(Duration over) override {
    return compositor_.RecordedTick(over);
  }

  // The title sway shows.
  std::string Caption() override { return Node().value("name", ""); }
  std::pair<int, int> DeviceSize() override;

  static constexpr Duration kChangeTimeout{4000};
  static constexpr Duration kStillTimeout{8000};

 private:
  double ScreenPixelsPerPixel() const override { return 1; }
  void FindWindow();

  Sway& compositor_;
  ChildProcess process_;
  int contentX_ = 0;  // the client area's top-left corner on the output
  int contentY_ = 0;
};

}  // namespace quillmont::harness
