// The controls through the compositor's seat: every key, the pace by pointer (its first position
// inside the picture included), and scrubbing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/FrameIndex.h"
#include "tests/harness/WaylandTest.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Client = Compositor::Client;

struct Offset {
  int phase;
  int lift = 0;
};

struct KeyCase {
  const char* name;
  std::vector<std::string> keys;  // sent together, from the stopped animation
  std::vector<Offset> next;       // the frames that follow, in order
  bool stops;                     // then the picture stands still
};

const KeyCase kKeyCases[] = {
    {"StepForward", {"asterisk"}, {{1}}, true},
    {"StepBack", {"slash"}, {{-1}}, true},
    {"NextLift", {"space"}, {{0, 1}}, true},
    {"ForwardMovesTwoThenOne", {"plus"}, {{2}, {3}}, false},
    {"ReverseMovesTwoThenOne", {"minus"}, {{-2}, {-3}}, false},
    {"LastKeyOfATickActs", {"slash", "plus"}, {{2}, {3}}, false},
};

using Keys = WaylandTestWithParam<KeyCase>;

TEST_P(Keys, MoveTheAnimationAsTheRulesSay) {
  StartViewer(client());
  viewer().SetPace(kSlowPace);
  MeasureTick(2);
  const int from = StopAnimation();
  viewer().Keys(param().keys);

  std::vector<int> expected;
  std::vector<int> seen;
  int frame = from;
  for (const Offset& offset : param().next) {
    expected.push_back(Moved(from, offset.phase, offset.lift));
    seen.push_back(frame = viewer().WaitForChange(frame));
  }
  EXPECT_EQ(seen, expected) << "from frame " << from;
  if (param().stops) {
    EXPECT_EQ(viewer().ChangeWithin(frame, StillFor()), std::nullopt)
        << "should stand on " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(, Keys,
                         ::testing::Combine(::testing::ValuesIn(kClients),
                                            ::testing::ValuesIn(kKeyCases)),
                         CaseName<KeyCase>);

using Pointer = WaylandTestOnEachClient;

// The compositor moves the pointer onto the picture and leaves it there: on Wayland that is an
// arrival and no move, and it must set the pace all the same. At the bottom-right corner the
// pace is nominally 6.85 times the start one. The ticks are timed where the compositor receives
// the pictures.
TEST_P(Pointer, ItsFirstPositionOnThePictureSetsThePace) {
  StartViewer(GetParam());
  const double start = MedianCommitGapMs(1500ms);
  viewer().MovePointer(509, 383);
  std::this_thread::sleep_for(1000ms);  // the start-pace tick under way ends
  const double slow = MedianCommitGapMs(3500ms);
  EXPECT_GE(slow, 3 * start) << "start tick " << start << " ms";
  RecordProperty("start_tick_ms", std::to_string(start));
  RecordProperty("bottom_right_tick_ms", std::to_string(slow));
}

// A click switches to scrubbing: each move steps once (down or level forward, up back) and the
// picture stands between moves; a second click resumes the run that was going.
TEST_P(Pointer, ScrubsOneStepPerMoveAndASecondClickResumesTheRun) {
  StartViewer(GetParam());
  viewer().MovePointer(200, 100);
  viewer().Click();
  viewer().MovePointer(200, 130);  // the first move compares with 0: a step forward, then stop
  tick_ = 100ms;
  int frame = viewer().WaitUntilStill(StillFor());
  struct Move {
    int x;
    int y;
    int steps;
  };
  for (const Move move :
       {Move{200, 190, 1}, Move{200, 250, 1}, Move{200, 160, -1}, Move{260, 160, 1}}) {
    viewer().MovePointer(move.x, move.y);
    const int next = viewer().WaitForChange(frame);
    EXPECT_EQ(next, Moved(frame, move.steps)) << "move to (" << move.x << ", " << move.y << ")";
    EXPECT_EQ(viewer().ChangeWithin(next, 600ms), std::nullopt) << "should stand on " << next;
    frame = next;
  }
  viewer().Click();  // back to the saved run: forward, one frame a tick
  viewer().SetPace(kSlowPace);
  MeasureTick(2);
  const int a = viewer().WaitForChange(viewer().Frame());
  EXPECT_EQ(viewer().WaitForChange(a), Moved(a, 1)) << "after frame " << a;
}

INSTANTIATE_TEST_SUITE_P(, Pointer, ::testing::ValuesIn(kClients), ClientParamName);

}  // namespace
}  // namespace quillmont::harness
