#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/FrameCatalog.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Limits.h"

namespace quillmont::harness {

using Duration = std::chrono::milliseconds;

// What a test sees of the real viewer on any display: the frame its picture shows, found in grabs
// of the picture, and the pointer positions that set a pace. Each display grabs and moves the
// pointer its own way; waiting for frames is the same everywhere.
class ViewerOnScreen {
 public:
  ViewerOnScreen(const ViewerOnScreen&) = delete;
  ViewerOnScreen& operator=(const ViewerOnScreen&) = delete;
  virtual ~ViewerOnScreen() = default;

  // The visible frame area: kVisibleWidth x kVisibleHeight pixels from client pixel (2, 2).
  virtual RgbImage Grab() = 0;
  // The pointer to client pixel (x, y).
  virtual void MovePointer(int x, int y) = 0;
  // Where the window's client pixel (0, 0) is on the screen.
  virtual Point ClientOrigin() = 0;

  // The first frame seen once the window showed one.
  int firstFrame() const { return firstFrame_; }

  std::optional<int> FrameOnScreen();
  // The frame on screen; a grab may catch a frame half drawn, so it tries again for a while.
  int Frame();
  // The first frame other than `from` to appear.
  int WaitForChange(int from) { return WaitForChange(from, timing_.change); }
  int WaitForChange(int from, Duration timeout);
  // Whether input sent since the last change WaitForChange saw went within half a tick of it: in
  // time for the tick of the frame it follows, on a driver that was scheduled when it had to be.
  bool SentSoonAfterTheChange(Duration tick) const {
    return std::chrono::steady_clock::now() - changeSeenAt_ < tick / 2;
  }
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

 protected:
  struct Timing {
    Duration grabInterval;  // between grabs; none where a grab itself takes long
    Duration change;        // the default patience for a change
    Duration still;         // and for a picture that stands still
  };
  static constexpr int kFrameLeft = 2;  // the picture box's sunken border
  static constexpr int kFrameTop = 2;

  // Decodes the frames, before the subclass starts the viewer.
  explicit ViewerOnScreen(Timing timing);
  // Where the display draws its pointer into the grabs, if it does: those pixels are not the frame.
  virtual std::optional<PixelBox> PointerInGrab() const { return std::nullopt; }
  void PauseBetweenGrabs() const;
  // The longest time between two reads of a stand-still check over `still`.
  static Duration MaxReadGap(Duration still);
  // The failure of a check that the machine kept the driver from making.
  HarnessFailure StarvedFor(const std::string& what, Duration still) const;
  // Keeps single clicks far enough apart that Qt does not pair them into a double click.
  void WaitForClickSpacing() const;
  void NoteClick() { lastClick_ = std::chrono::steady_clock::now(); }
  void SetFirstFrame(int frame) { firstFrame_ = frame; }

 private:
  Timing timing_;
  std::optional<int> lastSeen_;
  std::chrono::steady_clock::time_point changeSeenAt_{};
  int firstFrame_ = -1;
  std::chrono::steady_clock::time_point lastClick_{};
};

}  // namespace quillmont::harness
