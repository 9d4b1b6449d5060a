/*
 * Tests AdvancePhase, one animation tick, from a table. Each row sets Command, the two direction
 * flags and Phase, runs one tick and checks all four. Phase cycles through 0 to 11 and wraps at
 * both ends. Two sequence tests follow a state over several ticks, and the last test checks
 * FrameIndex against phase and lift.
 */
#include <gtest/gtest.h>

#include "animation/AdvancePhase.h"

namespace quillmont {
namespace {

// From the rows: 1 keeps running (one phase a tick, forward unless reversed) and 0 holds. -1 and 3
// set the matching flag, move two phases and leave Command at 1. -2 and 2 step one phase from a
// run without direction and leave Command 0; in a directed run they only clear the flags.
struct TickCase {
  const char* name;
  std::int16_t command, reverse, forward, phase;  // before the tick
  std::int16_t phaseAfter, commandAfter, reverseAfter, forwardAfter;
};

void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

// Every one-tick command from every steady run state, plus the wraps at both ends.
// clang-format off
constexpr TickCase kTicks[] = {
    // name                         cmd rev fwd ph   ph' cmd' rev' fwd'
    {"FirstTickFromUnset",            1, 0, 0, 0,    1, 1, 0, 0},
    {"InitialRunWrapsAt11",           1, 0, 0, 11,   0, 1, 0, 0},
    {"ForwardRun",                    1, 0, 1, 4,    5, 1, 0, 1},
    {"ReverseRun",                    1, 1, 0, 4,    3, 1, 1, 0},
    {"ReverseWrapsAt0",               1, 1, 0, 0,    11, 1, 1, 0},
    {"Stopped",                       0, 0, 0, 7,    7, 0, 0, 0},
    {"ReverseFromInitialRun",        -1, 0, 0, 5,    3, 1, 1, 0},
    {"ReverseFromForward",           -1, 0, 1, 5,    3, 1, 1, 0},
    {"ReverseFromStoppedAt1",        -1, 0, 0, 1,    11, 1, 1, 0},
    {"ReverseFromReverse",           -1, 1, 0, 5,    3, 1, 1, 0},
    {"ForwardFromStopped",            3, 0, 0, 5,    7, 1, 0, 1},
    {"ForwardFromReverse",            3, 1, 0, 5,    7, 1, 0, 1},
    {"ForwardFromStoppedAt10",        3, 0, 0, 10,   0, 1, 0, 1},
    {"StepBackFromInitialRun",       -2, 0, 0, 4,    3, 0, 0, 0},
    {"StepBackFromStoppedAt0",       -2, 0, 0, 0,    11, 0, 0, 0},
    {"StepBackInForwardStaysPut",    -2, 0, 1, 4,    4, 0, 0, 0},
    {"StepBackInReverseStaysPut",    -2, 1, 0, 4,    4, 0, 0, 0},
    {"StepForwardFromInitialRun",     2, 0, 0, 4,    5, 0, 0, 0},
    {"StepForwardFromStoppedAt11",    2, 0, 0, 11,   0, 0, 0, 0},
    {"StepForwardInForwardStaysPut",  2, 0, 1, 4,    4, 0, 0, 0},
    {"StepForwardInReverseStaysPut",  2, 1, 0, 4,    4, 0, 0, 0},
    {"StepForwardInReverseAt0",       2, 1, 0, 0,    0, 0, 0, 0},
};
// clang-format on

class AdvancePhaseTick : public testing::TestWithParam<TickCase> {};

TEST_P(AdvancePhaseTick, MovesAndSettles) {
  const TickCase& c = GetParam();
  AnimationState s;
  s.Command = c.command;
  s.ReverseFlag = c.reverse;
  s.ForwardFlag = c.forward;
  s.Phase = c.phase;
  AdvancePhase(s);
  EXPECT_EQ(s.Phase, c.phaseAfter);
  EXPECT_EQ(s.Command, c.commandAfter);
  EXPECT_EQ(s.ReverseFlag, c.reverseAfter);
  EXPECT_EQ(s.ForwardFlag, c.forwardAfter);
}

// The rows are named after their cases, so a failure names the state it started from.
INSTANTIATE_TEST_SUITE_P(AllStates, AdvancePhaseTick, testing::ValuesIn(kTicks),
                         [](const auto& row) { return std::string(row.param.name); });

// The run after a command, tick by tick: the phases that the frame loop would show.
std::vector<int> Phases(AnimationState s, int ticks) {
  // s is a copy, so the caller's state is untouched, and each entry is the phase after its tick.
  std::vector<int> phases;
  for (int i = 0; i < ticks; ++i) {
    AdvancePhase(s);
    phases.push_back(s.Phase);
  }
  return phases;
}

TEST(AdvancePhase, DirectionCommandMovesTwoThenOnePerTick) {
  // From phase 5 running forward, the reverse command jumps two to 3, then the run continues one a
  // tick and wraps from 0 to 11.
  AnimationState forwardRun{.Phase = 5, .ForwardFlag = 1, .Command = CommandReverse};
  EXPECT_EQ(Phases(forwardRun, 5), (std::vector<int>{3, 2, 1, 0, 11}));
  // Forward from a stop jumps from 5 to 7, then runs on at one a tick.
  AnimationState stopped{.Phase = 5, .Command = CommandForward};
  EXPECT_EQ(Phases(stopped, 3), (std::vector<int>{7, 8, 9}));
}

TEST(AdvancePhase, StepInDirectedRunStopsThenSteps) {
  AnimationState s{.Phase = 4, .ForwardFlag = 1, .Command = CommandStepForward};
  // The first step in a directed run only stops it, so the phase stays at 4.
  AdvancePhase(s);
  EXPECT_EQ(s.Phase, 4);
  s.Command = CommandStepForward;
  AdvancePhase(s);
  EXPECT_EQ(s.Phase, 5);
  // Command was consumed by the step, so later ticks hold at 5.
  EXPECT_EQ(Phases(s, 2), (std::vector<int>{5, 5}));
}

TEST(FrameIndex, CoversTheTable) {
  // The values fit Phase + 12 * Lift: 5 + 12 = 17 and 11 + 24 = 35, the last of 36 frames.
  EXPECT_EQ(FrameIndex(AnimationState{}), 0);
  EXPECT_EQ(FrameIndex(AnimationState{.Phase = 5, .Lift = 1}), 17);
  EXPECT_EQ(FrameIndex(AnimationState{.Phase = 11, .Lift = 2}), 35);
}

}  // namespace
}  // namespace quillmont
