// The start without a click, on every desktop and at every scale: the window at its size in the
// screen's device pixels, frame 0 first, then the run forward at lift 0, each frame drawn at the
// window's density.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/FrameIndex.h"

namespace quillmont::harness {
namespace {

using Startup = DesktopTest;

TEST_P(Startup, ShowsFrameZeroThenRunsForwardAtLiftZeroAtTheWindowsDensity) {
  const DesktopRow& desktop = GetParam();
  const int first = viewer().firstFrame();
  if (desktop.readsEveryFrame && !desktop.composites) {
    // Frame 0 stands only while the other 35 frames are taken, a few milliseconds, so the first
    // grab may already find the loop's first frame, 1. Anything else means the loop started
    // elsewhere.
    EXPECT_TRUE(first == 0 || first == 1) << "first frame seen: " << first;
    int previous = first;
    for (const int frame : viewer().NextFrames(first, 5)) {
      EXPECT_EQ(frame, Moved(previous, 1)) << "after frame " << previous;
      previous = frame;
    }
  } else {
    // The picture reads back only some ticks after it is first drawn (a compositing manager), or
    // a read takes about a tick (a compositor's screenshot): frames may be passed over, and
    // forward is any step short of half a turn.
    EXPECT_EQ(LiftOf(first), 0) << "first frame seen: " << first;
    int frame = first;
    for (int i = 0; i < 5; ++i) {
      const int next = viewer().WaitForChange(frame);
      const int step = (PositionOf(next) - PositionOf(frame) + kCamPositions) % kCamPositions;
      const int most = desktop.readsEveryFrame ? 1 : 5;
      EXPECT_TRUE(LiftOf(next) == 0 && step >= 1 && step <= most) << frame << " then " << next;
      frame = next;
    }
  }
  // The frames were named above among those held at the row's density, each pixel within two
  // levels: the picture is drawn at the screen's own density, not blown up.
  const auto device = [&](int pixels) {
    return static_cast<int>(std::lround(pixels * desktop.density));
  };
  EXPECT_EQ(viewer().DeviceSize(), std::make_pair(device(kFrameWidth), device(kFrameHeight)));
}

INSTANTIATE_TEST_SUITE_P(, Startup, ::testing::ValuesIn(kDesktops), RowName);
INSTANTIATE_TEST_SUITE_P(Scaled, Startup, ::testing::ValuesIn(kScaledDesktops), RowName);

}  // namespace
}  // namespace quillmont::harness
