#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/FrameIndex.h"
#include "tests/harness/KeyCases.h"
#include "tests/harness/ViewerTest.h"

namespace quillmont::harness {
namespace {

// In a run the keys go right after a new frame appears, and must be handled in that frame's own
// tick for the expected frames to hold; a pace of about 0.2 s per tick (twice the start value)
// leaves a wide margin for the grab and xdotool.
constexpr double kRunPace = 2'000'000;

class KeyCommands : public ViewerTestWithParam<KeyCase> {
 protected:
  // Brings the animation into the case's state; returns the frame on screen as the keys go.
  int Prepare(Before before) {
    if (before == Before::kStopped) {
      // Keys sent together land in one pump however slowly the driver sends them.
      viewer().SetPace(kSlowPace);
      return StopAnimation();  // timing the tick at the new pace first
    }
    viewer().SetPace(kRunPace);
    if (before == Before::kForwardRun) viewer().Keys({"plus"});
    if (before == Before::kReverseRun) viewer().Keys({"minus"});
    MeasureTick(2);  // the new pace holds from the second tick on
    return viewer().WaitForChange(viewer().Frame());
  }
};

TEST_P(KeyCommands, MoveTheAnimationAsTheRulesSay) {
  const KeyCase& c = GetParam();
  int from = Prepare(c.before);
  viewer().Keys(c.keys);
  // Keys sent late (the driver not scheduled in time) say nothing of the viewer: tried again.
  for (int attempt = 1; c.timed() && !viewer().SentSoonAfterTheChange(tick_); ++attempt) {
    if (attempt == kKeyCaseAttempts) GTEST_SKIP() << "the keys went late every time";
    RestartViewer();
    from = Prepare(c.before);
    viewer().Keys(c.keys);
  }

  std::vector<int> expected;
  for (const Offset& offset : c.next) expected.push_back(Moved(from, offset.phase, offset.lift));
  const std::vector<int> seen = viewer().NextFrames(from, static_cast<int>(expected.size()));
  EXPECT_EQ(seen, expected) << "from frame " << from;

  const int last = seen.empty() ? from : seen.back();
  if (c.stops) {
    EXPECT_EQ(viewer().ChangeWithin(last, StillFor(tick_)), std::nullopt)
        << "should stand on " << last;
  }
}

INSTANTIATE_TEST_SUITE_P(, KeyCommands, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) {
                           return param.param.name;
                         });

using LiftKey = ViewerTest;

TEST_F(LiftKey, SpaceWalksTheLiftZeroOneTwoOneZeroKeepingThePhase) {
  const int stopped = StopAnimation();
  ASSERT_EQ(LiftOf(stopped), 0);
  int frame = stopped;
  for (const int lift : {1, 2, 1, 0, 1}) {
    viewer().Keys({"space"});
    const int next = viewer().WaitForChange(frame);
    EXPECT_EQ(next, Moved(stopped, 0, lift)) << "after frame " << frame;
    frame = next;
  }
  EXPECT_EQ(viewer().ChangeWithin(frame, StillFor(tick_)), std::nullopt);
}

}  // namespace
}  // namespace quillmont::harness
