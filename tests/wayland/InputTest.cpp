// The controls through the compositor's seat: every key, the pace by pointer (its first position
// inside the picture included), and scrubbing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/FrameIndex.h"
#include "tests/harness/KeyCases.h"
#include "tests/harness/WaylandTest.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Client = Compositor::Client;

class Keys : public WaylandTestWithParam<KeyCase> {
 protected:
  // Brings a fresh viewer into the case's state at the slow pace, where several screenshots see
  // each frame; returns the frame on screen as the keys go.
  int Prepare(Before before) {
    StartViewer(client());
    viewer().SetPace(kSlowPace);
    if (before == Before::kForwardRun) viewer().Keys({"plus"});
    if (before == Before::kReverseRun) viewer().Keys({"minus"});
    MeasureTick(2);  // the new pace holds from the second tick on
    if (before == Before::kStopped) return StopAnimation();
    return viewer().WaitForChange(viewer().Frame());
  }
};

TEST_P(Keys, MoveTheAnimationAsTheRulesSay) {
  int from = Prepare(param().before);
  viewer().Keys(param().keys);
  // Keys sent late (the driver not scheduled in time) say nothing of the viewer: tried again.
  for (int attempt = 1; param().timed() && !viewer().SentSoonAfterTheChange(tick_); ++attempt) {
    if (attempt == kKeyCaseAttempts) GTEST_SKIP() << "the keys went late every time";
    from = Prepare(param().before);
    viewer().Keys(param().keys);
  }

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

// The window shown under a pointer that rests where the picture appears: the arrival counts as a
// movement, though start-up was still taking the frames when it came.
TEST_P(Pointer, RestingWhereThePictureAppearsSetsThePace) {
  StartViewer(GetParam());
  const double start = MedianCommitGapMs(1500ms);
  const Point origin = viewer().ClientOrigin();
  StopViewer();
  compositor().MoveCursor({origin.x + 509, origin.y + 383});
  StartViewer(GetParam(), PointerAtStart::kLeftWhereItIs);
  ASSERT_EQ(viewer().ClientOrigin(), origin) << "the window appeared elsewhere this time";
  std::this_thread::sleep_for(1000ms);  // the start-pace ticks under way end
  const double slow = MedianCommitGapMs(3500ms);
  EXPECT_GE(slow, 3 * start) << "start tick " << start << " ms";
  RecordProperty("start_tick_ms", std::to_string(start));
  RecordProperty("resting_pointer_tick_ms", std::to_string(slow));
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
