// What a screen reader is told of the picture, from the state a tick leaves, and when a change of
// it is announced.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "animation/AdvancePhase.h"
#include "animation/Motion.h"
#include "app/accessibility/AnnouncementRule.h"
#include "app/accessibility/PictureView.h"

namespace quillmont {
namespace {

// The state as a tick leaves it: Command is the run state, never a command for the next tick.
struct DescriptionCase {
  const char* name;
  std::int16_t Lift;
  std::int16_t Phase;
  std::int16_t Command;
  std::int16_t ReverseFlag;
  std::int16_t ForwardFlag;
  std::int16_t MouseMode;
  const char* description;
};

void PrintTo(const DescriptionCase& c, std::ostream* out) { *out << c.name; }

const DescriptionCase kDescriptions[] = {
    {"FirstFrameOfTheStartRun", 0, 0, 1, 0, 0, 0,
     "Lift setting 1 of 3, cam position 1 of 12, running forward"},
    {"ForwardAfterPlus", 0, 3, 1, 0, 1, 0,
     "Lift setting 1 of 3, cam position 4 of 12, running forward"},
    {"Backward", 1, 0, 1, 1, 0, 0, "Lift setting 2 of 3, cam position 1 of 12, running backward"},
    {"StoppedOnTheLastFrame", 2, 11, 0, 0, 0, 0,
     "Lift setting 3 of 3, cam position 12 of 12, stopped"},
    {"ScrubbingStandsBetweenMoves", 1, 5, 0, 0, 0, 1,
     "Lift setting 2 of 3, cam position 6 of 12, scrubbing"},
    {"KeyStartedARunWhileScrubbing", 2, 7, 1, 1, 0, 1,
     "Lift setting 3 of 3, cam position 8 of 12, running backward while scrubbing"},
};

class Description : public testing::TestWithParam<DescriptionCase> {};

TEST_P(Description, SaysTheFrameAndHowItMovesCountedFromOne) {
  const DescriptionCase& c = GetParam();
  AnimationState state;
  state.Lift = c.Lift;
  state.Phase = c.Phase;
  state.Command = c.Command;
  state.ReverseFlag = c.ReverseFlag;
  state.ForwardFlag = c.ForwardFlag;
  state.MouseMode = c.MouseMode;
  const PictureView view{FrameIndex(state), MotionOf(state), state.MouseMode != 0};
  EXPECT_EQ(DescriptionOf(view), c.description);
}

INSTANTIATE_TEST_SUITE_P(, Description, testing::ValuesIn(kDescriptions),
                         [](const auto& row) { return std::string(row.param.name); });

// One look of the announcement rule: at `ms`, the picture shows `frame` moving so; whether the
// rule announces then.
struct Look {
  int ms;
  int frame;
  Motion motion;
  bool scrubbing;
  bool announced;
};

struct AnnouncementCase {
  const char* name;
  std::vector<Look> looks;
};

void PrintTo(const AnnouncementCase& c, std::ostream* out) { *out << c.name; }

constexpr Motion S = Motion::kStopped;
constexpr Motion F = Motion::kForward;
constexpr Motion B = Motion::kBackward;

const AnnouncementCase kAnnouncements[] = {
    {"NothingChangedNothingAnnounced",
     {{0, 4, S, false, true}, {200, 4, S, false, false}, {900, 4, S, false, false}}},
    {"RunProgressAtMostEveryHalfSecond",
     {{0, 1, F, false, true},
      {10, 2, F, false, false},
      {490, 3, F, false, false},
      {500, 4, F, false, true},
      {990, 5, F, false, false},
      {1010, 6, F, false, true},
      {1011, 6, F, false, false}}},
    {"BackwardProgressToo",
     {{0, 11, B, false, true}, {100, 10, B, false, false}, {600, 9, B, false, true}}},
    {"StopInARunAtOnce",
     {{0, 1, F, false, true}, {300, 5, F, false, false}, {301, 5, S, false, true}}},
    {"StepsAtOnce", {{0, 4, S, false, true}, {200, 5, S, false, true}, {400, 4, S, false, true}}},
    {"StartOrTurnOfARunAtOnce",
     {{0, 4, S, false, true}, {200, 6, F, false, true}, {400, 4, B, false, true}}},
    {"LiftChangeInARunAtOnce",
     {{0, 1, F, false, true}, {150, 14, F, false, true}, {300, 15, F, false, false}}},
    {"PointerModeAtOnce",
     {{0, 4, S, false, true}, {150, 4, S, true, true}, {300, 4, S, false, true}}},
    // A pointer scrubbing steps as fast as it moves: steps within a tenth of a second of the last
    // announcement are gathered, and the latest is told once the tenth has passed.
    {"QuickStepsGathered",
     {{0, 4, S, true, true},
      {30, 5, S, true, false},
      {60, 6, S, true, false},
      {99, 6, S, true, false},
      {100, 6, S, true, true},
      {130, 6, S, true, false}}},
    {"ProgressWaitingTurnsUrgentWithAStop",
     {{0, 1, F, false, true}, {50, 2, F, false, false}, {120, 2, S, false, true}}},
};

class Announcements : public testing::TestWithParam<AnnouncementCase> {};

TEST_P(Announcements, ComeAsTheRuleSays) {
  AnnouncementRule rule;
  const auto start = AnnouncementRule::Clock::time_point() + std::chrono::hours(1);
  for (const Look& look : GetParam().looks) {
    const PictureView view{look.frame, look.motion, look.scrubbing};
    EXPECT_EQ(rule.Announce(view, start + std::chrono::milliseconds(look.ms)), look.announced)
        << "at " << look.ms << " ms, frame " << look.frame;
  }
}

INSTANTIATE_TEST_SUITE_P(, Announcements, testing::ValuesIn(kAnnouncements),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quillmont
