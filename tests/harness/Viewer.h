#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Limits.h"
#include "tests/harness/ViewerOnScreen.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {

// The real viewer executable on a test's X server: started with posix_spawn, found by its caption,
// watched through grabs of its client area and driven with real X input (xdotool, through XTEST).
// Under a scale of Qt's own the window has device pixels: grabs and pointer positions are scaled.
class Viewer : public ViewerOnScreen {
 public:
  // Whether the window must have the input focus once it shows: wherever a window manager gives
  // new windows the focus, and where none runs. A manager set to withhold it leaves it elsewhere.
  enum class Focus { kExpected, kNotExpected };

  // Starts the viewer and returns once its window is mapped and shows a frame.
  explicit Viewer(XServer& server, Focus focus = Focus::kExpected);
  // The same with another build of it, such as one with sanitizers.
  Viewer(XServer& server, const std::string& program);
  // The viewer with `variables` ("NAME=value") added to its environment, its window expected at
  // `density` device pixels a pixel.
  Viewer(XServer& server, const std::vector<std::string>& variables, double density = 1);
  ~Viewer() override;

  Window window() const { return window_; }
  ChildProcess& process() override { return process_; }
  // The viewer's resident memory now; throws once it has ended.
  long ResidentKiB();
  XServer& server() { return server_; }

  RgbImage Grab() override;

  // --- input ---
  // One xdotool call with no delay between the keys: they arrive together, within one tick.
  void Keys(const std::vector<std::string>& keysyms) override;
  void MovePointer(int x, int y) override;
  Point ClientOrigin() override;
  void Click() override;
  void DoubleClick() override;
  // WM_DELETE_WINDOW, as a window manager's close sends it.
  void RequestClose() override;

  // _NET_WM_NAME.
  std::string Caption() override;
  // The window's size now, as the X server has it.
  std::pair<int, int> Size();
  std::pair<int, int> DeviceSize() override { return Size(); }

  static constexpr Duration kChangeTimeout{3000};
  static constexpr Duration kStillTimeout{5000};

 private:
  Viewer(XServer& server, const std::string& program, Focus focus,
         const std::vector<std::string>& variables, double density);
  void FindWindow();
  void WaitForFocus();

  XServer& server_;
  ChildProcess process_;
  Window window_ = None;
};

}  // namespace quillmont::harness
