// Every key of the controls table on every desktop that takes input: one table of cases, walked
// in turn on each desktop, and space walking the lift settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/FrameIndex.h"
#include "tests/harness/KeyCases.h"

namespace quillmont::harness {
namespace {

class Keys : public DesktopTest {
 protected:
  // Brings the animation into the case's state; returns the frame on screen as the keys go. The
  // stopped cases share one viewer at the slow pace, where keys sent together land in one pump
  // however slowly the driver sends them; a run starts on a fresh one.
  int Prepare(Before before) {
    if (before == Before::kStopped) {
      if (stoppedOn_) return *stoppedOn_;
      if (atSlowPace_) {  // a case left it running: the tick is known
        viewer().Keys({"asterisk"});
        return viewer().WaitUntilStill(StillFor());
      }
      if (ranARun_) RestartViewer();
      viewer().SetPace(kSlowPace);
      atSlowPace_ = true;
      return StopAnimation();  // timing the tick at the slow pace first
    }
    if (ranARun_ || atSlowPace_) RestartViewer();
    ranARun_ = true;
    atSlowPace_ = false;
    stoppedOn_.reset();
    viewer().SetPace(RunPace());
    if (before == Before::kForwardRun) viewer().Keys({"plus"});
    if (before == Before::kReverseRun) viewer().Keys({"minus"});
    MeasureTick(2);  // the new pace holds from the second tick on
    return viewer().WaitForChange(viewer().Frame());
  }

  // Runs one case; false when its keys went late every time (the driver not scheduled in time to
  // send them while the frame they follow was on screen), which says nothing of the viewer.
  bool Try(const KeyCase& c) {
    for (int attempt = 1; attempt <= kKeyCaseAttempts; ++attempt) {
      const int from = Prepare(c.before);
      stoppedOn_.reset();
      viewer().Keys(c.keys);
      if (c.timed() && !viewer().StillShows(from)) continue;

      std::vector<int> expected;
      for (const Offset& offset : c.next)
        expected.push_back(Moved(from, offset.phase, offset.lift));
      const std::vector<int> seen = viewer().NextFrames(from, static_cast<int>(expected.size()));
      EXPECT_EQ(seen, expected) << "from frame " << from;
      const int last = seen.empty() ? from : seen.back();
      if (c.stops) {
        const std::optional<int> moved = viewer().ChangeWithin(last, StillFor());
        EXPECT_EQ(moved, std::nullopt) << "should stand on " << last;
        if (!moved && !c.timed()) stoppedOn_ = last;
      }
      return true;
    }
    return false;
  }

  std::optional<int> stoppedOn_;  // where the shared viewer stands, once a case left it stopped
  bool atSlowPace_ = false;       // the viewer runs or stands at the slow pace, its tick timed
  bool ranARun_ = false;          // the viewer has been used for a case in a run
};

TEST_P(Keys, MoveTheAnimationAsTheRulesSay) {
  std::string late;
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.name);
    if (!Try(c)) late += std::string(" ") + c.name;
  }
  if (!late.empty()) GTEST_SKIP() << "the keys went late every time in:" << late;
}

TEST_P(Keys, SpaceWalksTheLiftZeroOneTwoOneZeroKeepingThePhase) {
  viewer().SetPace(kSlowPace);
  const int stopped = StopAnimation();
  ASSERT_EQ(LiftOf(stopped), 0);
  int frame = stopped;
  for (const int lift : {1, 2, 1, 0, 1}) {
    viewer().Keys({"space"});
    const int next = viewer().WaitForChange(frame);
    EXPECT_EQ(next, Moved(stopped, 0, lift)) << "after frame " << frame;
    frame = next;
  }
  EXPECT_EQ(viewer().ChangeWithin(frame, StillFor()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(, Keys, ::testing::ValuesIn(kDesktops), RowName);

}  // namespace
}  // namespace quillmont::harness
