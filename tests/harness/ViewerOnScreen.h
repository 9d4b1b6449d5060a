#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/FrameCatalog.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Limits.h"

namespace quillmont::harness {

using Duration = std::chrono::milliseconds;

// The real viewer on any display, as a test drives and sees it: the frame its picture shows, found
// in grabs of the picture, its input, its window and how it ended. Each display grabs, sends input
// and reads the window its own way; waiting for frames is the same everywhere.
class ViewerOnScreen {
 public:
  ViewerOnScreen(const ViewerOnScreen&) = delete;
  ViewerOnScreen& operator=(const ViewerOnScreen&) = delete;
  virtual ~ViewerOnScreen() = default;

  // The visible frame area, at the window's density: the catalog's visible size from client
  // pixel (2, 2), in device pixels.
  virtual RgbImage Grab() = 0;
  // The pointer to client pixel (x, y), in the window's own (logical) pixels.
  virtual void MovePointer(int x, int y) = 0;
  // Where the window's client pixel (0, 0) is on the screen, in the screen's pixels.
  virtual Point ClientOrigin() = 0;
  // Where client pixel (x, y) is on the screen.
  Point OnScreen(int x, int y);
  // Finds the window again where the display shows it now, after a request that may have moved it:
  // grabs and pointer positions then follow it. Grabs of an X11 window are its own, wherever it is.
  virtual void FollowWindow() {}

  // --- input, as the display delivers it ---
  // Keys by keysym name, sent together: they arrive within one tick.
  virtual void Keys(const std::vector<std::string>& keysyms) = 0;
  virtual void Click() = 0;
  virtual void DoubleClick() = 0;
  // The display's own request to close the window (WM_DELETE_WINDOW, xdg_toplevel.close).
  virtual void RequestClose() = 0;

  // --- the window and the process ---
  // The caption as the display has it.
  virtual std::string Caption() = 0;
  // The client area's size in device pixels.
  virtual std::pair<int, int> DeviceSize() = 0;
  virtual ChildProcess& process() = 0;
  std::optional<int> WaitForExit(Duration timeout) { return process().WaitFor(timeout); }

  // Device pixels per pixel of the window: the density the frames are drawn at.
  double density() const { return catalog_->density(); }
  // Long enough without a change to be sure the animation stands still at `tick`: a few ticks,
  // and a few reads of the screen.
  Duration StillFor(Duration tick) const;

  // The first frame seen once the window showed one.
  int firstFrame() const { return firstFrame_; }

  std::optional<int> FrameOnScreen();
  // The frame on screen; a grab may catch a frame half drawn, so it tries again for a while.
  int Frame();
  // The first frame other than `from` to appear.
  int WaitForChange(int from) { return WaitForChange(from, timing_.change); }
  int WaitForChange(int from, Duration timeout);
  // Whether the picture still shows `frame`. Input sent before this read reached the viewer while
  // `frame` was on screen, in time for that frame's tick, however late the driver noticed the
  // frame: a check on what the viewer shows, not on when the driver was scheduled.
  bool StillShows(int frame) { return FrameOnScreen() == frame; }
  // The next `count` frames to appear after `from`, in order.
  std::vector<int> NextFrames(int from, int count);
  // The first frame other than `frame` to appear within `still`, or nullopt if none does.
  std::optional<int> ChangeWithin(int frame, Duration still);
  // Waits until the picture has not changed for `still` and returns the frame it shows.
  int WaitUntilStill(Duration still) { return WaitUntilStill(still, timing_.still); }
  int WaitUntilStill(Duration still, Duration timeout);
  // How many times the frame on screen changed within `over`.
  int CountChanges(Duration over);
  // How long one tick takes now, timed on the running animation after `settle` frame changes: the
  // median of a few ticks, so that one grab come late on a busy machine does not count. The pace
  // is a busy count, so a loaded machine stretches it. `patience` bounds each wait for a change.
  Duration MeasureTick(int settle, Duration patience);
  Duration MeasureTick(int settle) { return MeasureTick(settle, timing_.change); }

  // In mouse mode 0: puts the pointer where its position gives about this DelayCount.
  void SetPace(double delayCount);

  // The viewer's tick as the display server itself recorded it over `over` (the median gap
  // between the pictures it received), where it keeps such a record; nullopt elsewhere.
  virtual std::optional<Duration> RecordedTick(Duration /*over*/) { return std::nullopt; }

 protected:
  struct Timing {
    Duration grabInterval;  // between grabs; none where a grab itself takes long
    Duration change;        // the default patience for a change
    Duration still;         // and for a picture that stands still
    // A stand-still check lasts stillTicks ticks and stillSlack more, and at least shortestStill.
    int stillTicks;
    Duration stillSlack;
    Duration shortestStill;
  };
  static constexpr int kFrameLeft = 2;  // the picture box's sunken border, in the window's pixels
  static constexpr int kFrameTop = 2;

  // Decodes the frames at `density`, before the subclass starts the viewer.
  ViewerOnScreen(Timing timing, double density);
  const FrameCatalog& catalog() const { return *catalog_; }
  // Where the visible frame area lies in the client area, in device pixels.
  PixelBox VisibleArea() const;
  // Screen pixels per pixel of the window: the density where the screen's pixels are the device's
  // (X11), 1 where the layout is in the window's own (a compositor's).
  virtual double ScreenPixelsPerPixel() const { return density(); }
  // Where the display draws its pointer into the grabs, if it does: those pixels are not the frame.
  std::optional<PixelBox> PointerInGrab() const { return pointer_; }
  // For a display that draws its pointer into the grabs (a compositor's output): the pointer is
  // at client pixel (x, y), its image covering that part of the grabs.
  void NotePointerAt(int x, int y);
  void PauseBetweenGrabs() const;
  // The longest time between two reads of a stand-still check over `still`.
  static Duration MaxReadGap(Duration still);
  // A stand-still interval with room for its reads where the quickest of them took `read` (a
  // compositor's screenshot on a busy machine can take a third of it): a picture that stands is
  // then watched for longer, rather than judged by fewer reads or not at all. One slow read among
  // quick ones is a gap, as the driver starved, and starts the interval again.
  static Duration StretchedForReads(Duration still, std::chrono::steady_clock::duration read);
  // The failure of a check that the machine kept the driver from making.
  HarnessFailure StarvedFor(const std::string& what, Duration still) const;
  // Keeps single clicks far enough apart that Qt does not pair them into a double click.
  void WaitForClickSpacing() const;
  void NoteClick() { lastClick_ = std::chrono::steady_clock::now(); }
  void SetFirstFrame(int frame) { firstFrame_ = frame; }

 private:
  Timing timing_;
  const FrameCatalog* catalog_;
  std::optional<int> lastSeen_;
  std::optional<PixelBox> pointer_;
  int firstFrame_ = -1;
  std::chrono::steady_clock::time_point lastClick_{};
};

}  // namespace quillmont::harness
