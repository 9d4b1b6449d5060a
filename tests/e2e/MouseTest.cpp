#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>

#include "tests/harness/FrameIndex.h"
#include "tests/harness/ViewerTest.h"

namespace quillmont::harness {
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

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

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

// DelayCount = X x 70 x Y: 0 at the inner top-left corner, about 6.85 million at the
// bottom-right visible pixel, against 1 million at start. The pace is a busy count, so a loaded
// machine stretches the ticks; the test compares with the start pace timed in the same run, and
// its bounds only tell "much faster" and "much slower" apart.
TEST_F(SpeedMode, PointerPositionSetsThePace) {
  using Clock = std::chrono::steady_clock;
  // The shortest of a few start ticks: a tick stretched by a busy moment would flatter the slow
  // pace.
  int frame = viewer().WaitForChange(viewer().Frame());
  auto since = Clock::now();
  Duration start = Duration::max();
  for (int i = 0; i < 3; ++i) {
    frame = viewer().WaitForChange(frame);
    start = std::min(start, std::chrono::duration_cast<Duration>(Clock::now() - since));
    since = Clock::now();
  }

  // At DelayCount 0 the grabs, not the viewer, limit how many changes can be seen; half again the
  // start rate already rules out a pace left at the start value or made slower.
  viewer().MovePointer(2, 2);
  viewer().WaitForChange(viewer().Frame());
  const Duration window = std::max(Duration(1500), 4 * start);
  const int fast = viewer().CountChanges(window);
  const double startChanges =
      static_cast<double>(window.count()) / static_cast<double>(start.count());
  EXPECT_GE(fast, 1.5 * startChanges)
      << "changes in " << window.count() << " ms; start tick " << start.count() << " ms";

  // Nominally 6.85 times the start tick.
  viewer().MovePointer(509, 383);
  const Duration patience = 20 * start + Duration(2000);
  frame = viewer().WaitForChange(viewer().Frame(), patience);  // the last short tick ends
  frame = viewer().WaitForChange(frame, patience);
  since = Clock::now();
  viewer().WaitForChange(frame, patience);
  const auto slow = std::chrono::duration_cast<Duration>(Clock::now() - since);
  EXPECT_GE(slow, 3 * start) << "start tick " << start.count() << " ms";

  RecordProperty("start_tick_ms", static_cast<int>(start.count()));
  RecordProperty("changes_at_top_left", fast);
  RecordProperty("window_ms", static_cast<int>(window.count()));
  RecordProperty("bottom_right_tick_ms", static_cast<int>(slow.count()));
}

}  // namespace
}  // namespace quillmont::harness
