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
class Viewer : public ViewerOnScreen {
 public:
  // Whether the window must have the input focus once it shows: wherever a window manager gives
  // new windows the focus, and where none runs. A manager set to withhold it leaves it elsewhere.
  enum class Focus { kExpected, kNotExpected };

  // Starts the viewer and returns once its window is mapped and shows a frame.
  explicit Viewer(XServer& server, Focus focus = Focus::kExpected);
  // The same with another build of it, such as one with sanitizers.
  Viewer(XServer& server, const std::string& program);
  // The viewer with `variables` ("NAME=value") added to its environment.
  Viewer(XServer& server, const std::vector<std::string>& variables);
  ~Viewer() override;

  Window window() const { return window_; }
  ChildProcess& process() { return process_; }
  // The viewer's resident memory now; throws once it has ended.
  long ResidentKiB();
  XServer& server() { return server_; }

  RgbImage Grab() override;

  // --- input ---
  // One xdotool call with no delay between the keys: they arrive together, within one tick.
  void Keys(const std::vector<std::string>& keysyms);
  void MovePointer(int x, int y) override;
  Point ClientOrigin() override;
  void Click();
  void DoubleClick();
  // WM_DELETE_WINDOW, as a window manager's close sends it.
  void RequestClose();
  // The window's size now, as the X server has it.
  std::pair<int, int> Size();

  std::optional<int> WaitForExit(Duration timeout) { return process_.WaitFor(timeout); }

  static constexpr Duration kChangeTimeout{3000};
  static constexpr Duration kStillTimeout{5000};

 private:
  Viewer(XServer& server, const std::string& program, Focus focus,
         const std::vector<std::string>& variables);
  void FindWindow();
  void WaitForFocus();

  XServer& server_;
  ChildProcess process_;
  Window window_ = None;
};

}  // namespace quillmont::harness
