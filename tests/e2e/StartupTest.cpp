#include <gtest/gtest.h>

#include "tests/harness/FrameIndex.h"
#include "tests/harness/ViewerTest.h"

namespace quillmont::harness {
namespace {

// Frame 0 stands only while the other 35 frames are taken, a few milliseconds, so the first grab
// may already find the loop's first frame, 1. Anything else means the loop started elsewhere.
void ExpectStartAtLiftZeroRunningForward(Viewer& viewer) {
  const int first = viewer.firstFrame();
  EXPECT_TRUE(first == 0 || first == 1) << "first frame seen: " << first;
  int previous = first;
  for (const int frame : viewer.NextFrames(first, 5)) {
    EXPECT_EQ(frame, Moved(previous, 1)) << "after frame " << previous;
    previous = frame;
  }
}

using Startup = ViewerTest;

TEST_F(Startup, ShowsFrameZeroThenRunsForwardAtLiftZero) {
  ExpectStartAtLiftZeroRunningForward(viewer());
}

// The loop starts on the window's first exposure, with or without anyone to activate the window.
class StartupWithoutWindowManager : public ViewerTest {
 public:
  static void SetUpTestSuite() { StartServer(WindowManager::kNone); }
};

TEST_F(StartupWithoutWindowManager, RunsAndTakesKeys) {
  ASSERT_FALSE(server().managed());
  ExpectStartAtLiftZeroRunningForward(viewer());

  const int stopped = StopAnimation();
  viewer().Keys({"asterisk"});
  EXPECT_EQ(viewer().WaitForChange(stopped), Moved(stopped, 1));
  viewer().Keys({"space"});
  EXPECT_EQ(viewer().WaitForChange(Moved(stopped, 1)), Moved(stopped, 1, 1));
}

}  // namespace
}  // namespace quillmont::harness
