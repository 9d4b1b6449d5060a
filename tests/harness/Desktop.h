#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/Limits.h"
#include "tests/harness/ViewerOnScreen.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {

// The display servers a desktop of the matrix runs on.
enum class DisplayServer {
  kXvfb,          // a private X server, with a window manager or none
  kSway,          // headless sway, the viewer a native Wayland client
  kSwayXwayland,  // the same, the viewer an X11 client through Xwayland
  kWeston,        // weston, which leaves title bars to its clients, drawing into an X server
};

// How the window comes to be drawn at more than one device pixel a pixel.
enum class Scaling {
  kNone,
  kQtScaleFactor,  // QT_SCALE_FACTOR in the viewer's environment (X11)
  kXftDpi,         // the Xft.dpi resource, as a desktop's settings leave it (X11)
  kOutputScale,    // the compositor's output scale (sway)
};

// One desktop of the matrix: a display server, its window manager, its scale, and what a test can
// do there.
struct DesktopRow {
  const char* name;
  DisplayServer server;
  WindowManager windowManager = WindowManager::kNone;  // on Xvfb
  double density = 1;                                  // device pixels per pixel of the window
  Scaling scaling = Scaling::kNone;
  // Reads of the picture see every frame shown at the start pace and faster: a grab on X11 takes a
  // millisecond, a screenshot of sway about a tick, and weston's output falls behind a viewer that
  // shows a new frame at every pump (DelayCount 0).
  bool readsEveryFrame = true;
  // A compositing window manager: a new window reads back only once it has drawn it, which in
  // software on a busy machine can take some ticks.
  bool composites = false;
  // A close request of the desktop's own reaches the window: weston sends none, and leaves the
  // title bar, with any close button, to the viewer, whose own has none.
  bool closes = true;
};

inline void PrintTo(const DesktopRow& row, std::ostream* out) { *out << row.name; }

// A running desktop of the matrix, on which a test starts the viewer.
class Desktop {
 public:
  // Starts the row's display server, its window manager and input devices.
  static std::unique_ptr<Desktop> Start(const DesktopRow& row);
  virtual ~Desktop() = default;

  const DesktopRow& row() const { return row_; }

  // Starts the viewer with `variables` ("NAME=value") added to its environment; returns once its
  // window shows a frame (or, where the picture cannot be read, once it has its size and caption).
  virtual std::unique_ptr<ViewerOnScreen> StartViewer(
      const std::vector<std::string>& variables = {}) = 0;
  // Puts the pointer where it waits off the viewer's window (Limits.h), so no move reaches it.
  virtual void ParkPointer() = 0;
  // Puts the pointer at `at` on the screen and leaves it there.
  virtual void PutPointer(Point at) = 0;

  // A request that would change the viewer window's size, as this desktop lets a user or a task
  // bar make one.
  struct SizeRequest {
    std::string name;
    std::function<void()> make;
  };
  virtual std::vector<SizeRequest> SizeRequests(ViewerOnScreen& viewer) = 0;
  // The viewer window's size in device pixels as "WxH", followed by any state of the desktop's that
  // enlarges it (maximized, full screen): what stays the same while it keeps its fixed size.
  virtual std::string WindowShape(ViewerOnScreen& viewer) = 0;

  // Another application's window on this desktop, away from the viewer's, for the focus to go to.
  class OtherApplication {
   public:
    virtual ~OtherApplication() = default;
    // Gives its window the focus, as a task bar would, and waits until it has it.
    virtual void Activate() = 0;
  };
  virtual std::unique_ptr<OtherApplication> OpenOtherApplication() = 0;
  // Gives the viewer's window the focus, as a task bar would, and waits until it has it; the
  // viewer's grabs and pointer then follow the window wherever it now is.
  virtual void ActivateViewer(ViewerOnScreen& viewer) = 0;

 protected:
  explicit Desktop(const DesktopRow& row) : row_(row) {}

 private:
  DesktopRow row_;
};

}  // namespace quillmont::harness
