/*
 * Tests the input handlers against the full state from Running(): each handler must change only
 * the fields it owns and leave the scripted window's log empty unless it ends the program. Command
 * keys set Command, Space walks Lift, and Escape or a double click clear the window and end by
 * throwing ProgramEnded. A click toggles mouse mode 1, saving the run state on entry and restoring
 * it on leaving. In mode 0 a move sets DelayCount from X x 70 x Y in single precision and ends the
 * program on overflow. In mode 1 a move scrubs, choosing a step by comparing its height with the
 * last recorded one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "animation/InputHandlers.h"
#include "animation/Pace.h"
#include "tests/unit/ScriptedWindow.h"

namespace quillmont {
namespace {

// A forward run in mode 0, after a period in mode 1 entered during a reverse run, so a handler that
// touches the wrong field shows. Every field holds a value of its own but MouseMode, ReverseFlag
// and SavedForward, which such a run holds at 0.
AnimationState Running() {
  // The pictures are static so the frame pointers stay valid after Running returns; each slot gets
  // its own address, so a moved pointer would show.
  static const std::array<Picture, kFrameCount> pictures{};
  AnimationState s;
  s.DelayCount = 1000000;
  s.Phase = 6;
  s.ReverseFlag = 0;
  s.ForwardFlag = 1;
  s.Command = CommandRun;
  s.SavedReverse = 1;
  s.SavedForward = 0;
  s.SavedCommand = CommandStepBack;
  s.MouseMode = 0;
  s.LastMouseY = 40;
  s.Lift = 1;
  s.LiftStep = -1;
  for (std::size_t i = 0; i < s.Frames.size(); ++i) s.Frames[i] = &pictures[i];
  return s;
}

struct KeyCase {
  const char* name;
  std::int16_t key;
  std::int16_t command;  // expected Command afterwards
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

constexpr KeyCase kCommandKeys[] = {
    {"Minus", '-', CommandReverse},
    {"Plus", '+', CommandForward},
    {"Slash", '/', CommandStepBack},
    {"Star", '*', CommandStepForward},
};

class CommandKey : public testing::TestWithParam<KeyCase> {};

TEST_P(CommandKey, SetsOnlyCommand) {
  ScriptedWindow window;
  AnimationState s = Running();
  Picture1_KeyPress(s, window, GetParam().key);
  AnimationState expected = Running();
  expected.Command = GetParam().command;
  EXPECT_EQ(s, expected);
  EXPECT_TRUE(window.log().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, CommandKey, testing::ValuesIn(kCommandKeys),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(KeyPress, OtherKeysChangeNothing) {
  // These codes must all be ignored: neighbours of Escape and of the command and space characters,
  // high-byte aliases of '+' and '-' (43 + 256 and 45 + 256), and the int16 extremes.
  for (int code : {0,  1,   13,  26,  28,  33,   44, 46,     48,    61,       65,
                   97, 127, 171, 215, 255, 8364, -1, -32768, 32767, 43 + 256, 45 + 256}) {
    const auto key = static_cast<std::int16_t>(code);
    ScriptedWindow window;
    AnimationState s = Running();
    Picture1_KeyPress(s, window, key);
    EXPECT_EQ(s, Running()) << "key " << key;
    EXPECT_TRUE(window.log().empty()) << "key " << key;
  }
}

TEST(KeyPress, LastCommandBeforeTickWins) {
  ScriptedWindow window;
  AnimationState s = Running();
  // Keys only record a command, so a later key before the next tick overwrites an earlier one.
  Picture1_KeyPress(s, window, '/');
  Picture1_KeyPress(s, window, '+');
  EXPECT_EQ(s.Command, CommandForward);
}

TEST(KeyPress, SpaceWalksTheLiftBackAndForth) {
  ScriptedWindow window;
  AnimationState s;
  s.LiftStep = 1;
  // Lift bounces between 0 and 2: each press adds LiftStep, and the step flips on reaching either
  // end, so starting at 0 with step 1 gives 1, 2, 1, 0.
  const int lifts[] = {1, 2, 1, 0, 1, 2, 1, 0};
  const int steps[] = {1, -1, -1, 1, 1, -1, -1, 1};
  for (int press = 0; press < 8; ++press) {
    Picture1_KeyPress(s, window, ' ');
    EXPECT_EQ(s.Lift, lifts[press]) << "press " << press + 1;
    EXPECT_EQ(s.LiftStep, steps[press]) << "press " << press + 1;
  }
  // Space touches neither Phase nor Command.
  EXPECT_EQ(s.Phase, 0);
  EXPECT_EQ(s.Command, 0);
}

TEST(KeyPress, EscapeClearsThenEnds) {
  ScriptedWindow window;
  AnimationState s = Running();
  // The window is cleared before the end, and the state is left exactly as it was.
  EXPECT_THROW(Picture1_KeyPress(s, window, 27), ProgramEnded);
  EXPECT_EQ(window.log(), (std::vector<std::string>{"clear", "end"}));
  EXPECT_EQ(s, Running());
}

TEST(DblClick, ClearsThenEnds) {
  ScriptedWindow window;
  EXPECT_THROW(Picture1_DblClick(window), ProgramEnded);
  EXPECT_EQ(window.log(), (std::vector<std::string>{"clear", "end"}));
}

TEST(Click, SavesOnEntryAndRestoresOnLeaving) {
  ScriptedWindow window;
  AnimationState s = Running();
  // Entering mode 1 copies Command and both flags into the saved fields.
  Picture1_Click(s);
  EXPECT_EQ(s.MouseMode, 1);
  EXPECT_EQ(s.SavedCommand, CommandRun);
  EXPECT_EQ(s.SavedForward, 1);
  EXPECT_EQ(s.SavedReverse, 0);

  // Whatever happens in mode 1 to the run state is discarded; the pace it set stays.
  Picture1_KeyPress(s, window, '-');
  Picture1_MouseMove(s, window, 0, 0, 10.0f, 5.0f);
  s.ReverseFlag = 1;
  s.ForwardFlag = 0;
  Picture1_Click(s);
  EXPECT_EQ(s.MouseMode, 0);
  EXPECT_EQ(s.Command, CommandRun);
  EXPECT_EQ(s.ForwardFlag, 1);
  EXPECT_EQ(s.ReverseFlag, 0);
  // DelayCount keeps the scrub pace of 80000 set in mode 1, and Phase and Lift are untouched.
  EXPECT_EQ(s.DelayCount, 80000);
  EXPECT_EQ(s.Phase, 6);
  EXPECT_EQ(s.Lift, 1);
}

TEST(Click, LeavingModeEnteredDuringLoadingRestoresUnsetState) {
  AnimationState s;  // nothing set yet, as while the frames are taken
  Picture1_Click(s);
  // Leaving mode 1 restores the zero saved on entry, which wipes this start-up assignment.
  s.Command = CommandRun;  // start-up's assignment
  Picture1_Click(s);
  EXPECT_EQ(s.Command, 0);
  EXPECT_EQ(s.MouseMode, 0);
}

struct SpeedCase {
  const char* name;
  float x, y;
  double delayCount;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

// X x 70 x Y, formed in double and rounded once to single precision.
const SpeedCase kSpeeds[] = {
    {"LeftEdge", 0.0f, 150.0f, 0.0},
    {"TopEdge", 300.0f, 0.0f, 0.0},
    {"Centre", 256.0f, 96.0f, 1720320.0},
    {"BottomRight", 511.0f, 191.5f, 6849955.0},
    // Rounding after each product, in single precision, would give 2492684.75 here.
    {"RoundedOnce", 391.3589172363281f, 90.99008178710938f, 2492684.5},
    {"NegativeX", -20.0f, 100.0f, -140000.0},
    {"BothNegative", -20.0f, -100.0f, 140000.0},
    {"FarBeyondBottomRight", 4000.0f, 3000.0f, 840000000.0},
};

class SpeedMove : public testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedMove, SetsDelayCountOnly) {
  ScriptedWindow window;
  AnimationState s = Running();
  // Mode 0 is in use here; for example 256 x 70 x 96 = 1720320, and signs multiply through, so a
  // negative X alone gives a negative count.
  Picture1_MouseMove(s, window, 1, 0, GetParam().x, GetParam().y);
  AnimationState expected = Running();
  expected.DelayCount = GetParam().delayCount;
  EXPECT_EQ(s, expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, SpeedMove, testing::ValuesIn(kSpeeds),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SpeedMove, StoresTheSinglePrecisionValue) {
  ScriptedWindow window;
  AnimationState s;
  // The product is rounded to float first and then stored in the double field.
  Picture1_MouseMove(s, window, 0, 0, 0.1f, 0.3f);
  EXPECT_EQ(s.DelayCount, 2.1000001430511475);  // not the double product 2.1000001147389424
}

TEST(SpeedMove, ProductOutsideSinglePrecisionEndsWithMessage) {
  const float huge = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // None of these products is a finite float: they overflow, are NaN, or are infinity, and
  // infinity times zero is NaN.
  for (auto [x, y] :
       {std::pair{huge, 2.0f}, {1e20f, -1e20f}, {nan, 1.0f}, {inf, 1.0f}, {inf, 0.0f}}) {
    ScriptedWindow window;
    AnimationState s = Running();
    try {
      Picture1_MouseMove(s, window, 0, 0, x, y);
      ADD_FAILURE() << "no failure for " << x << " x " << y;
    } catch (const ProgramEnded& ended) {
      EXPECT_TRUE(ended.failed);
      EXPECT_NE(ended.message.find("overflow"), std::string::npos) << ended.message;
    }
    // A refused move leaves the state unchanged, so nothing is written before the check.
    EXPECT_EQ(s, Running());
  }
}

TEST(SpeedMove, LargestProductThatFitsIsKept) {
  ScriptedWindow window;
  AnimationState s;
  // With Y = 1 this puts the product at the float limit; it must be stored rather than refused,
  // and a value above 3e38 shows it was not clamped.
  const float x = std::numeric_limits<float>::max() / kSpeedFactor;
  Picture1_MouseMove(s, window, 0, 0, x, 1.0f);
  EXPECT_TRUE(std::isfinite(s.DelayCount));
  EXPECT_GT(s.DelayCount, 3e38);
}

TEST(ScrubMove, StepsByDirectionAndSetsScrubPace) {
  ScriptedWindow window;
  AnimationState s = Running();
  s.MouseMode = 1;
  s.LastMouseY = 40;
  struct {
    float y;
    std::int16_t command;
  } moves[] = {{41, CommandStepForward},
               {41, CommandStepForward},
               {40.5f, CommandStepBack},
               {-300, CommandStepBack},
               {900, CommandStepForward}};
  // An equal height (41 after 41) counts as forward, and only a lower Y steps back. Each move
  // records its Y and sets the scrub pace of 80000, whatever X is.
  for (const auto& move : moves) {
    Picture1_MouseMove(s, window, 0, 0, 12345.0f, move.y);
    EXPECT_EQ(s.Command, move.command) << "y " << move.y;
    EXPECT_EQ(s.LastMouseY, move.y);
    EXPECT_EQ(s.DelayCount, 80000);
  }
  EXPECT_EQ(s.ForwardFlag, 1);  // flags belong to the ticks, not to scrubbing
  EXPECT_EQ(s.Phase, 6);
}

TEST(ScrubMove, LastHeightSurvivesLeavingModeOne) {
  ScriptedWindow window;
  AnimationState s;
  Picture1_Click(s);
  // This height, recorded in mode 1, becomes the reference for the next period in that mode.
  Picture1_MouseMove(s, window, 0, 0, 0.0f, 100.0f);
  Picture1_Click(s);
  Picture1_MouseMove(s, window, 0, 0, 0.0f, 10.0f);  // mode 0: the height is not recorded
  EXPECT_EQ(s.LastMouseY, 100.0f);
  Picture1_Click(s);
  Picture1_MouseMove(s, window, 0, 0, 0.0f, 60.0f);
  EXPECT_EQ(s.Command, CommandStepBack);  // compared with 100, from the earlier period
}

}  // namespace
}  // namespace quillmont
