#include <gtest/gtest.h>

#include "animation/FormActivate.h"
#include "animation/InputHandlers.h"
#include "tests/unit/CountingPace.h"
#include "tests/unit/ScriptedWindow.h"

namespace quillmont {
namespace {

constexpr int kLoadingPumps = 35;

// Runs the program's first activation until the script runs out of pumps or the program ends.
class Program : public testing::Test {
 protected:
  // The n-th pump of the frame loop, counted from 1 (the loading pumps come first).
  static int TickPump(int n) { return kLoadingPumps + n; }

  void Key(int pump, char key) {
    window.At(pump,
              [this, key] { Picture1_KeyPress(state, window, static_cast<std::int16_t>(key)); });
  }

  // Returns true if the program ended, false if the script ran out.
  bool Run() {
    try {
      Form_Activate(state, activation, window, pace);
    } catch (const ScriptFinished&) {
      return false;
    } catch (const ProgramEnded& ended) {
      failure = ended.message;
      return true;
    }
    ADD_FAILURE() << "the first activation returned";
    return false;
  }

  // Frames shown by the loop, after the one shown during loading.
  std::vector<int> LoopFrames() const {
    const auto& shown = window.shown();
    return {shown.begin() + 1, shown.end()};
  }

  AnimationState state;
  ActivationPhase activation = ActivationPhase::kNotStarted;
  CountingPace pace;
  ScriptedWindow window{kLoadingPumps + 8};
  std::string failure;
};

TEST_F(Program, ShowsFrameZeroBeforeAnyPumpThenLoadsWithOnePumpEach) {
  Run();
  const auto& log = window.log();
  ASSERT_GE(log.size(), 3u + 2 * kLoadingPumps);
  EXPECT_EQ(log[0], "take 1");
  EXPECT_EQ(log[1], "show 0");
  EXPECT_EQ(window.motions().front(), Motion::kStopped);  // frame 0 stands while the rest load
  for (int holder = 2; holder <= 36; ++holder) {
    EXPECT_EQ(log[static_cast<std::size_t>(2 * holder - 2)], "take " + std::to_string(holder));
    EXPECT_EQ(log[static_cast<std::size_t>(2 * holder - 1)], "pump");
  }
  for (int frame = 0; frame < kFrameCount; ++frame) {
    EXPECT_EQ(state.Frames[static_cast<std::size_t>(frame)], window.picture(frame));
  }
  EXPECT_EQ(state.Command, CommandRun);
  EXPECT_EQ(state.DelayCount, 1000000);
  EXPECT_EQ(state.Lift, 0);
  EXPECT_EQ(state.LiftStep, 1);
  // Told after the last loading pump, so a pointer resting on the picture counts again in the
  // loop's first pump.
  EXPECT_EQ(log[2 * kLoadingPumps + 2], "start values");
}

TEST_F(Program, FirstLoopFrameIsFrameOneThenOnePerTick) {
  Run();
  EXPECT_EQ(LoopFrames(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(window.log()[2 * kLoadingPumps + 3], "show 1");
  EXPECT_EQ(pace.pauses, std::vector<std::uint64_t>(9, 1000001));  // the start pace, every tick
}

// Keys typed in the pump after a given tick, all of them in that one pump.
struct KeysAfterTick {
  int tick;
  const char* keys;
};

struct KeyRunCase {
  const char* name;
  std::vector<KeysAfterTick> input;
  std::vector<int> frames;  // shown by the first nine ticks
  // How each of those ticks says the animation goes on: Forward, Backward or Stopped.
  const char* motions;
};

void PrintTo(const KeyRunCase& c, std::ostream* os) { *os << c.name; }

const KeyRunCase kKeyRuns[] = {
    // Frame 4 on screen: the initial run steps at once, to 5, and stops; stopped at 5, '+' moves
    // two positions on its tick, then one per tick.
    {"RoadOfOneKeyPress", {{4, "*"}, {6, "+"}}, {1, 2, 3, 4, 5, 5, 7, 8, 9}, "FFFFSSFFF"},
    {"StepInForwardRunStopsOnFrameShown",
     {{1, "+"}, {3, "*"}, {5, "*"}},
     {1, 3, 4, 4, 4, 5, 5, 5, 5},
     "FFFSSSSSS"},
    {"StepBackFromTheInitialRunThenStoppedStepsBack",
     {{3, "/"}, {5, "/"}},
     {1, 2, 3, 2, 2, 1, 1, 1, 1},
     "FFFSSSSSS"},
    {"ReverseMovesTwoThenOnePerTick", {{1, "-"}}, {1, 11, 10, 9, 8, 7, 6, 5, 4}, "FBBBBBBBB"},
    // Only the last of the keys between two ticks acts.
    {"KeysBetweenTwoTicksAreNotQueued", {{2, "***/+"}}, {1, 2, 4, 5, 6, 7, 8, 9, 10}, "FFFFFFFFF"},
    // Stopped at 2, each space moves to the next lift at the same phase.
    {"SpaceChangesLiftAtTheSamePhase",
     {{1, "*"}, {3, " "}, {5, " "}, {7, " "}},
     {1, 2, 2, 14, 14, 26, 26, 14, 14},
     "FSSSSSSSS"},
};

class KeyRun : public Program, public testing::WithParamInterface<KeyRunCase> {};

TEST_P(KeyRun, ShowsTheseFramesMovingSo) {
  for (const auto& [tick, keys] : GetParam().input) {
    window.At(TickPump(tick), [this, keys = std::string(keys)] {
      for (char key : keys) Picture1_KeyPress(state, window, static_cast<std::int16_t>(key));
    });
  }
  Run();
  EXPECT_EQ(LoopFrames(), GetParam().frames);
  // What each tick said it was doing, never a command still waiting for the next tick.
  std::string motions;
  for (std::size_t i = 1; i < window.motions().size(); ++i) {
    motions += "SFB"[static_cast<int>(window.motions()[i])];
  }
  EXPECT_EQ(motions, GetParam().motions);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyRun, testing::ValuesIn(kKeyRuns),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Program, ScrubbingTakesAtMostOneStepPerTick) {
  window.At(TickPump(1), [this] {
    Picture1_Click(state);
    for (float y : {10.0f, 20.0f, 30.0f, 5.0f}) Picture1_MouseMove(state, window, 0, 0, 0, y);
  });
  window.At(TickPump(3), [this] { Picture1_MouseMove(state, window, 0, 0, 0, 9.0f); });
  window.At(TickPump(5), [this] { Picture1_Click(state); });
  Run();
  // The last move (upwards) decides; leaving mode 1 resumes the saved initial run.
  EXPECT_EQ(LoopFrames(), (std::vector<int>{1, 0, 0, 1, 1, 2, 3, 4, 5}));
  EXPECT_EQ(state.DelayCount, 80000);
}

TEST_F(Program, InputDuringLoadingIsOverwrittenExceptTheMouseMode) {
  window.At(3, [this] {
    Picture1_Click(state);  // saves the run state as it is now: nothing set yet
    Picture1_KeyPress(state, window, '+');
    Picture1_KeyPress(state, window, ' ');
  });
  window.At(7, [this] { Picture1_MouseMove(state, window, 0, 0, 100.0f, 100.0f); });
  window.At(TickPump(3), [this] { Picture1_Click(state); });
  Run();
  EXPECT_EQ(state.Lift, 0);
  EXPECT_EQ(state.LiftStep, 1);
  EXPECT_EQ(state.DelayCount, 1000000);
  EXPECT_EQ(state.MouseMode, 0);
  // The click after loading restored the unset saved command: stopped.
  EXPECT_EQ(LoopFrames(), (std::vector<int>{1, 2, 3, 3, 3, 3, 3, 3, 3}));
}

TEST_F(Program, QuitDuringLoadingEndsBeforeStartValues) {
  Key(10, 27);
  EXPECT_TRUE(Run());
  EXPECT_EQ(window.log().back(), "end");
  EXPECT_EQ(state.Command, 0);
  EXPECT_EQ(state.DelayCount, 0);
  EXPECT_EQ(window.shown(), (std::vector<int>{0}));
  EXPECT_TRUE(failure.empty());
}

TEST_F(Program, QuitInATickShowsNoFurtherFrame) {
  window.At(TickPump(3), [this] { Picture1_DblClick(window); });
  EXPECT_TRUE(Run());
  EXPECT_EQ(LoopFrames(), (std::vector<int>{1, 2, 3}));
  const auto& log = window.log();
  EXPECT_EQ((std::vector<std::string>{log.end() - 3, log.end()}),
            (std::vector<std::string>{"pump", "clear", "end"}));
}

TEST_F(Program, LaterActivationRestartsWithoutSecondLoop) {
  // Running in reverse at lift 2 in mouse mode 1, then the window is activated again.
  window = ScriptedWindow(kLoadingPumps + 6 + kLoadingPumps);
  Key(TickPump(1), '-');
  window.At(TickPump(2), [this] {
    Picture1_KeyPress(state, window, ' ');
    Picture1_KeyPress(state, window, ' ');
    Picture1_Click(state);
  });
  int repeatedPumps = 0;
  window.At(TickPump(4), [this, &repeatedPumps] {
    const int before = window.pumps();
    Form_Activate(state, activation, window, pace);  // returns into this pump
    repeatedPumps = window.pumps() - before;
  });
  Run();
  EXPECT_EQ(repeatedPumps, kLoadingPumps);
  // Reverse from 1: 11, then 10 and 9 at lift 2 (34, 33); the repetition shows frame 0, then the
  // same loop goes on in reverse from phase 9 at lift 0.
  const auto& shown = window.shown();
  EXPECT_EQ((std::vector<int>{shown.begin() + 1, shown.begin() + 5}),
            (std::vector<int>{1, 11, 34, 33}));
  EXPECT_EQ(shown[5], 0);
  EXPECT_EQ((std::vector<int>{shown.begin() + 6, shown.end()}), (std::vector<int>{8, 7, 6}));
  EXPECT_EQ(state.MouseMode, 1);
  EXPECT_EQ(state.ReverseFlag, 1);
  EXPECT_EQ(state.DelayCount, 1000000);
}

TEST_F(Program, ActivationDuringARepetitionIsIgnored) {
  window = ScriptedWindow(3 * kLoadingPumps + 8);  // room for a nested repetition, were one made
  int nested = -1;
  bool repeated = false;
  window.At(TickPump(1), [this, &nested, &repeated] {
    window.At(window.pumps() + 3, [this, &nested] {
      const auto before = window.log().size();
      Form_Activate(state, activation, window, pace);
      nested = static_cast<int>(window.log().size() - before);
    });
    Form_Activate(state, activation, window, pace);
    repeated = true;
  });
  Run();
  ASSERT_TRUE(repeated);
  EXPECT_EQ(nested, 0);
}

TEST_F(Program, AThousandLaterActivationsLeaveOneLoop) {
  // One activation in each of 1,000 ticks' pumps: each repeats the start-up and returns, so the
  // frames between them still advance by exactly one per tick.
  constexpr int kActivations = 1000;
  constexpr int kPumpsPerTick = 1 + kLoadingPumps;  // the tick's own pump and the repetition's
  window = ScriptedWindow(kLoadingPumps + kActivations * kPumpsPerTick);
  for (int tick = 1; tick <= kActivations; ++tick) {
    window.At(kLoadingPumps + (tick - 1) * kPumpsPerTick + 1,
              [this] { Form_Activate(state, activation, window, pace); });
  }
  Run();
  // Each repetition shows frame 0 between two ticks; without those the run goes 1, 2, 3, ...
  std::vector<int> ticks;
  const auto& shown = window.shown();
  for (std::size_t i = 1; i < shown.size(); i += 2) ticks.push_back(shown[i]);
  ASSERT_EQ(ticks.size(), static_cast<std::size_t>(kActivations + 1));
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i], static_cast<int>((i + 1) % 12)) << "tick " << i + 1;
  }
  EXPECT_EQ(pace.pauses.size(), ticks.size());  // one pause per tick: a single loop
}

TEST_F(Program, FrameIndexOutOfRangeFailsWithoutReadingPastTheTable) {
  window.At(TickPump(2), [this] { state.Lift = 3; });  // a broken invariant
  EXPECT_TRUE(Run());
  EXPECT_NE(failure.find("internal error"), std::string::npos) << failure;
  EXPECT_NE(failure.find("39"), std::string::npos) << failure;
  EXPECT_EQ(LoopFrames(), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace quillmont
