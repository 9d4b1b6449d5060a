#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/FrameIndex.h"
#include "tests/harness/ViewerTest.h"

namespace quillmont::harness {
namespace {

// How the animation stands when the keys go.
enum class Before {
  kStopped,     // stopped with "*"
  kStartRun,    // the run that start-up begins: no direction key given yet
  kForwardRun,  // running after "+"
  kReverseRun,  // running after "-"
};

// A frame relative to the one on screen when the keys go.
struct Offset {
  int phase;
  int lift = 0;
};

struct KeyCase {
  const char* name;
  Before before;
  std::vector<std::string> keys;  // sent together: they land in one tick
  std::vector<Offset> next;       // the frames that follow, in order
  bool stops;                     // then the picture stands still
};

// In a run the keys go right after a new frame appears, and must be handled in that frame's own
// tick for the expected frames to hold; a pace of about 0.2 s per tick (twice the start value)
// leaves a wide margin for the grab and xdotool.
constexpr double kRunPace = 2'000'000;

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

const KeyCase kKeyCases[] = {
    {"StepForwardFromStop", Before::kStopped, {"asterisk"}, {{1}}, true},
    {"StepBackFromStop", Before::kStopped, {"slash"}, {{-1}}, true},
    {"ForwardFromStopMovesTwoThenOne", Before::kStopped, {"plus"}, {{2}, {3}, {4}}, false},
    {"ReverseFromStopMovesTwoThenOne", Before::kStopped, {"minus"}, {{-2}, {-3}, {-4}}, false},
    {"StepsInOneTickGiveOneStep",
     Before::kStopped,
     {"asterisk", "asterisk", "asterisk"},
     {{1}},
     true},
    {"LastCommandOfATickActs", Before::kStopped, {"slash", "plus"}, {{2}, {3}}, false},
    // Other keys do nothing, and none of them moves the focus off the picture box: the step
    // sent after them still arrives.
    {"OtherKeysChangeNothingAndKeepTheFocus",
     Before::kStopped,
     {"a", "Tab", "Return", "F1", "Left", "asterisk"},
     {{1}},
     true},
    {"KeypadKeysActAsTheMainOnes", Before::kStopped, {"KP_Divide"}, {{-1}}, true},
    {"StepInStartRunStepsOnce", Before::kStartRun, {"asterisk"}, {{1}}, true},
    {"StepInForwardRunStopsOnShownFrame", Before::kForwardRun, {"asterisk"}, {}, true},
    {"StepBackInReverseRunStopsOnShownFrame", Before::kReverseRun, {"slash"}, {}, true},
    {"ReverseInForwardRunMovesTwoBack", Before::kForwardRun, {"minus"}, {{-2}, {-3}}, false},
    {"SpaceInRunKeepsThePhase", Before::kStartRun, {"space"}, {{1, 1}, {2, 1}}, false},
};

class KeyCommands : public ViewerTestWithParam<KeyCase> {
 protected:
  // Brings the animation into the case's state; returns the frame on screen as the keys go.
  int Prepare(Before before) {
    if (before == Before::kStopped) return StopAnimation();
    viewer().SetPace(kRunPace);
    if (before == Before::kForwardRun) viewer().Keys({"plus"});
    if (before == Before::kReverseRun) viewer().Keys({"minus"});
    MeasureTick(2);  // the new pace holds from the second tick on
    return viewer().WaitForChange(viewer().Frame());
  }
};

TEST_P(KeyCommands, MoveTheAnimationAsTheRulesSay) {
  const KeyCase& c = GetParam();
  const int from = Prepare(c.before);
  viewer().Keys(c.keys);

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
