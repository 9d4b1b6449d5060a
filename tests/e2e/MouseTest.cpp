#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/e2e/support/FrameIndex.h"
#include "tests/e2e/support/ViewerTest.h"

namespace quillmont::e2e {
namespace {

using namespace std::chrono_literals;

// About 0.2 s per tick: the move that stops a run must land in the tick of the frame just seen.
constexpr double kRunPace = 2'000'000;
// Scrubbing sets DelayCount 80000, about 8 ms a tick: this is many ticks without a change.
constexpr Duration kScrubStill = 400ms;
constexpr int kScrubX = 200;

struct RunCase {
  const char* name;
  const char* key;  // starts the run that mode 1 interrupts
  int direction;
};

const RunCase kRunCases[] = {
    {"ForwardRun", "plus", 1},
    {"ReverseRun", "minus", -1},
};

class ScrubMode : public ViewerTestWithParam<RunCase> {
 protected:
  // Two successive frames one position apart in `direction`.
  void ExpectRunning(int direction) {
    const int a = viewer().WaitForChange(viewer().Frame());
    const int b = viewer().WaitForChange(a);
    EXPECT_EQ(b, Moved(a, direction)) << "after frame " << a;
  }

  // A move in mode 1 steps once, `steps` positions on from `from`, and the picture then stands.
  int ExpectScrubStep(int from, int x, int y, int steps) {
    viewer().MovePointer(x, y);
    const int frame = viewer().WaitForChange(from);
    EXPECT_EQ(frame, Moved(from, steps))
        << "move to (" << x << ", " << y << ") from frame " << from;
    EXPECT_EQ(viewer().ChangeWithin(frame, kScrubStill), std::nullopt)
        << "should stand on " << frame;
    return frame;
  }
};

TEST_P(ScrubMode, MovesStepAndASecondClickResumesTheSavedRun) {
  const RunCase& c = GetParam();
  viewer().SetPace(kRunPace);
  viewer().Keys({c.key});
  MeasureTick(2);

  viewer().Click();  // mode 1: the run state is saved, and the run goes on until a move
  ExpectRunning(c.direction);

  // The first move compares with a LastMouseY of 0, so it is a step forward; in a directed run
  // that stops on the frame just shown.
  const int shown = viewer().WaitForChange(viewer().Frame());
  viewer().MovePointer(kScrubX, 200);
  EXPECT_EQ(viewer().ChangeWithin(shown, StillFor(tick_)), std::nullopt)
      << "should stop on " << shown;

  int frame = viewer().Frame();
  frame = ExpectScrubStep(frame, kScrubX, 260, 1);       // down: forward
  frame = ExpectScrubStep(frame, kScrubX, 320, 1);       // down: forward
  frame = ExpectScrubStep(frame, kScrubX, 140, -1);      // up: back
  frame = ExpectScrubStep(frame, kScrubX + 60, 140, 1);  // level: forward

  viewer().Click();  // mode 0: the saved run comes back, direction flags included
  viewer().SetPace(kRunPace);
  MeasureTick(2);
  ExpectRunning(c.direction);
}

INSTANTIATE_TEST_SUITE_P(, ScrubMode, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase>& param) {
                           return param.param.name;
                         });

using SpeedMode = ViewerTest;

// DelayCount = X x 70 x Y: 0 at the inner top-left corner, about 6.85 million (0.69 s a tick)
// at the bottom-right visible pixel, against 1 million (0.1 s) at start. The bounds are wide:
// they only tell "much faster" and "much slower" than the start pace apart.
TEST_F(SpeedMode, PointerPositionSetsThePace) {
  viewer().MovePointer(2, 2);
  viewer().WaitForChange(viewer().Frame());
  const int fast = viewer().CountChanges(1000ms);

  viewer().MovePointer(509, 383);
  viewer().WaitForChange(viewer().Frame());  // the last short tick ends; then the long ones
  const int slow = viewer().CountChanges(2100ms);

  RecordProperty("changes_in_1s_at_top_left", fast);
  RecordProperty("changes_in_2100ms_at_bottom_right", slow);
  EXPECT_GE(fast, 20);
  EXPECT_GE(slow, 1);
  EXPECT_LE(slow, 5);
}

}  // namespace
}  // namespace quillmont::e2e
