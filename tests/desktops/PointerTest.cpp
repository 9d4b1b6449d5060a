// The pointer on every desktop that takes input, and at every scale: its position on the picture
// sets the pace (its first position too, where the window appears under a resting pointer), and a
// click switches to scrubbing, one step a move, until a second click resumes the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/FrameIndex.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The start-pace ticks under way when the pointer arrives end within this.
constexpr Duration kTicksUnderWayEnd = 1000ms;
constexpr Duration kStartTickOver = 1500ms;
constexpr Duration kSlowTickOver = 3500ms;

using Pace = DesktopTest;

// The pace is a busy count, so a loaded machine stretches the ticks; each case compares with the
// start pace timed in the same run, and its bounds only tell "much faster" and "much slower" apart.
TEST_P(Pace, ThePointersPositionOnThePictureSetsIt) {
  const Duration start = RecordedOrMeasuredTick(kStartTickOver);
  if (GetParam().readsEveryFrame) {
    // At DelayCount 0 the grabs, not the viewer, limit how many changes can be seen; half again
    // the start rate already rules out a pace left at the start value or made slower.
    viewer().MovePointer(2, 2);
    viewer().WaitForChange(viewer().Frame());
    const Duration window = std::max(Duration(1500), 4 * start);
    const int fast = viewer().CountChanges(window);
    const double startChanges =
        static_cast<double>(window.count()) / static_cast<double>(start.count());
    EXPECT_GE(fast, 1.5 * startChanges)
        << "changes in " << window.count() << " ms; start tick " << start.count() << " ms";
    RecordProperty("changes_at_top_left", fast);
  }
  viewer().MovePointer(kSlowestPace.x, kSlowestPace.y);
  std::this_thread::sleep_for(kTicksUnderWayEnd);
  const Duration slow = RecordedOrMeasuredTick(kSlowTickOver);
  EXPECT_GE(slow, 3 * start) << "start tick " << start.count() << " ms";
  RecordProperty("start_tick_ms", static_cast<int>(start.count()));
  RecordProperty("bottom_right_tick_ms", static_cast<int>(slow.count()));
}

// The window shown under a pointer that rests where the picture appears: the pointer's position
// counts as a movement, and sets the pace though it never moves, though start-up was still taking
// the frames when it came.
TEST_P(Pace, APointerRestingWhereThePictureAppearsSetsIt) {
  const Duration start = RecordedOrMeasuredTick(kStartTickOver);
  const Point origin = viewer().ClientOrigin();
  const Point resting = viewer().OnScreen(kSlowestPace.x, kSlowestPace.y);
  // Weston puts each new window somewhere else: there the viewer comes back on a fresh weston,
  // whose first window goes where the first one went.
  if (GetParam().server == DisplayServer::kWeston) {
    RestartDesktop();
  } else {
    StopViewer();
  }
  desktop().PutPointer(resting);
  RestartViewer(PointerAtStart::kLeftWhereItIs);
  ASSERT_EQ(viewer().ClientOrigin(), origin) << "the window appeared elsewhere this time";
  std::this_thread::sleep_for(kTicksUnderWayEnd);
  const Duration slow = RecordedOrMeasuredTick(kSlowTickOver);
  EXPECT_GE(slow, 3 * start) << "start tick " << start.count() << " ms";
  RecordProperty("start_tick_ms", static_cast<int>(start.count()));
  RecordProperty("resting_pointer_tick_ms", static_cast<int>(slow.count()));
}

INSTANTIATE_TEST_SUITE_P(, Pace, ::testing::ValuesIn(kDesktops), RowName);
INSTANTIATE_TEST_SUITE_P(Scaled, Pace, ::testing::ValuesIn(kScaledDesktops), RowName);

// The run that a click interrupts and a second click resumes.
struct RunCase {
  const char* name;
  const char* key;  // what starts it; none for the run start-up begins
  int direction;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

const RunCase kStartRun[] = {{"StartRun", nullptr, 1}};
const RunCase kDirectedRuns[] = {{"ForwardRun", "plus", 1}, {"ReverseRun", "minus", -1}};

// Scrubbing sets DelayCount 80000, about 8 ms a tick: its stand-still checks last many ticks.
constexpr Duration kScrubTick{8};
constexpr int kScrubX = 200;

class Scrub : public DesktopTestWithCases<RunCase> {
 protected:
  // Two successive frames one position apart in `direction`. A read on a busy machine may pass a
  // frame over: a pair further on the same way is read again; any other pair fails.
  void ExpectRunning(int direction) {
    constexpr int kPairs = 5;
    int a = viewer().WaitForChange(viewer().Frame());
    for (int pair = 0; pair < kPairs; ++pair) {
      const int b = viewer().WaitForChange(a);
      if (b == Moved(a, direction)) return;
      ASSERT_TRUE(FollowsInRun(a, b, direction)) << "after frame " << a << " came " << b;
      a = b;
    }
    ADD_FAILURE() << "no two successive frames one position apart in " << kPairs << " pairs";
  }

  // A move in mode 1 steps once, `steps` positions on from `from`, and the picture then stands.
  int ExpectScrubStep(int from, int x, int y, int steps) {
    viewer().MovePointer(x, y);
    const int frame = viewer().WaitForChange(from);
    EXPECT_EQ(frame, Moved(from, steps))
        << "move to (" << x << ", " << y << ") from frame " << from;
    EXPECT_EQ(viewer().ChangeWithin(frame, viewer().StillFor(kScrubTick)), std::nullopt)
        << "should stand on " << frame;
    return frame;
  }
};

TEST_P(Scrub, MovesStepAndASecondClickResumesTheSavedRun) {
  const RunCase& c = param();
  viewer().SetPace(RunPace());
  if (c.key != nullptr) viewer().Keys({c.key});
  MeasureTick(2);

  viewer().Click();  // mode 1: the run state is saved, and the run goes on until a move
  ExpectRunning(c.direction);

  // The first move compares with a LastMouseY of 0, so it is a step forward: in a directed run
  // that stops on the frame just shown; in the start-up run it steps once more and stops.
  const int shown = viewer().WaitForChange(viewer().Frame());
  viewer().MovePointer(kScrubX, 200);
  if (c.key != nullptr && viewer().StillShows(shown)) {
    EXPECT_EQ(viewer().ChangeWithin(shown, StillFor()), std::nullopt) << "should stop on " << shown;
  }
  // A move sent late (the driver not scheduled in time) came a frame on: it must still stop.
  int frame = viewer().WaitUntilStill(StillFor());

  frame = ExpectScrubStep(frame, kScrubX, 260, 1);       // down: forward
  frame = ExpectScrubStep(frame, kScrubX, 320, 1);       // down: forward
  frame = ExpectScrubStep(frame, kScrubX, 140, -1);      // up: back
  frame = ExpectScrubStep(frame, kScrubX + 60, 140, 1);  // level: forward

  viewer().Click();  // mode 0: the saved run comes back, direction flags included
  viewer().SetPace(RunPace());
  MeasureTick(2);
  ExpectRunning(c.direction);
}

INSTANTIATE_TEST_SUITE_P(, Scrub,
                         ::testing::Combine(::testing::ValuesIn(kDesktops),
                                            ::testing::ValuesIn(kStartRun)),
                         RowAndCaseName<RunCase>);
// Directed runs where they ran before the shared suite: a rule of the run's saved state, not of the
// display.
INSTANTIATE_TEST_SUITE_P(Directed, Scrub,
                         ::testing::Combine(::testing::ValuesIn(RowsNamed(kDesktops,
                                                                          {"openbox", "sway"})),
                                            ::testing::ValuesIn(kDirectedRuns)),
                         RowAndCaseName<RunCase>);
INSTANTIATE_TEST_SUITE_P(Scaled, Scrub,
                         ::testing::Combine(::testing::ValuesIn(kScaledDesktops),
                                            ::testing::ValuesIn(kStartRun)),
                         RowAndCaseName<RunCase>);

}  // namespace
}  // namespace quillmont::harness
