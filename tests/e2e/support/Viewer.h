#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"
#include "tests/e2e/support/FrameCatalog.h"
#include "tests/e2e/support/XServer.h"

namespace quillmont::e2e {

using Duration = std::chrono::milliseconds;

inline constexpr char kCaption[] =
    "Quillmont         SpaceBar:NextLift   +-/*mouse     ESC to Quit";

// The real viewer executable on a test's X server: started with posix_spawn, found by its caption,
// watched through grabs of its client area and driven with real X input (xdotool, through XTEST).
class Viewer {
 public:
  // Whether the window must have the input focus once it shows: wherever a window manager gives
  // new windows the focus, and where none runs. A manager set to withhold it leaves it elsewhere.
  enum class Focus { kExpected, kNotExpected };

  // Starts the viewer and returns once its window is mapped and shows a frame.
  explicit Viewer(XServer& server, Focus focus = Focus::kExpected);
  // The same with another build of it, such as one with sanitizers.
  Viewer(XServer& server, const std::string& program);
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;
  ~Viewer();

  Window window() const { return window_; }
  // The first frame seen after the window was mapped.
  int firstFrame() const { return firstFrame_; }
  ChildProcess& process() { return process_; }
  // The viewer's resident memory now; throws once it has ended.
  long ResidentKiB();
  XServer& server() { return server_; }

  // --- what is on screen ---
  // The visible frame area: kVisibleWidth x kVisibleHeight pixels from client pixel (2, 2).
  RgbImage Grab();
  std::optional<int> FrameOnScreen();
  // The frame on screen; a grab may catch a frame half drawn, so it tries again for a while.
  int Frame();
  // The first frame other than `from` to appear.
  int WaitForChange(int from, Duration timeout = kChangeTimeout);
  // The next `count` frames to appear after `from`, in order.
  std::vector<int> NextFrames(int from, int count);
  // The first frame other than `frame` to appear within `still`, or nullopt if none does.
  std::optional<int> ChangeWithin(int frame, Duration still);
  // Waits until the picture has not changed for `still` and returns the frame it shows.
  int WaitUntilStill(Duration still, Duration timeout = kStillTimeout);
  // How many times the frame on screen changed within `over`.
  int CountChanges(Duration over);

  // --- input ---
  // One xdotool call with no delay between the keys: they arrive together, within one tick.
  void Keys(const std::vector<std::string>& keysyms);
  // The pointer to client pixel (x, y).
  void MovePointer(int x, int y);
  // In mouse mode 0: puts the pointer where its position gives about this DelayCount.
  void SetPace(double delayCount);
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
  Viewer(XServer& server, const std::string& program, Focus focus);
  void FindWindow();
  void WaitForFocus();

  XServer& server_;
  ChildProcess process_;
  Window window_ = None;
  std::chrono::steady_clock::time_point lastClick_{};
  std::optional<int> lastSeen_;
  int firstFrame_ = -1;
};

}  // namespace quillmont::e2e
