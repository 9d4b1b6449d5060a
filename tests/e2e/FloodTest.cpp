#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/FakeInput.h"
#include "tests/harness/FrameIndex.h"
#include "tests/harness/Limits.h"
#include "tests/harness/Viewer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kFloodSize = 10'000;
// At the slowest pace a whole flood fits between two pumps.
constexpr Point kSlowCorner = kSlowestPace;
constexpr int kAttempts = 3;

enum class Flood { kKeys, kScrubMoves };

struct FloodCase {
  const char* name;
  Flood flood;
  std::vector<std::string> keys;  // repeated in turn up to the flood's size; the last one acts
  std::vector<int> next;          // the frames that follow, as cam positions from the shown one
  bool stops;
};

void PrintTo(const FloodCase& c, std::ostream* out) { *out << c.name; }

const FloodCase kFloodCases[] = {
    // The start run takes a step key as one step and then stands. Keypad keys need no Shift, so
    // a flood of them is half the X events, quicker to send within one tick.
    {"StepKeysEndingWithStepForward", Flood::kKeys, {"KP_Divide", "KP_Multiply"}, {1}, true},
    {"StepKeysEndingWithStepBack", Flood::kKeys, {"KP_Multiply", "KP_Divide"}, {-1}, true},
    // A forward command moves two on its tick and one on each after; taken twice, it would
    // move two again.
    {"ForwardKeys", Flood::kKeys, {"KP_Add"}, {2, 3}, false},
    // In mouse mode 1 each move sets a step; sideways moves keep the height, so every one of them
    // is a step forward, and only the pump that delivers them decides how many steps are taken.
    {"SidewaysMovesInScrubMode", Flood::kScrubMoves, {}, {1}, true},
};

std::vector<std::string> KeyFlood(const std::vector<std::string>& pattern) {
  std::vector<std::string> keys;
  keys.reserve(kFloodSize);
  for (int i = 0; i < kFloodSize; ++i) keys.push_back(pattern[i % pattern.size()]);
  return keys;
}

std::vector<Point> SidewaysFlood(int row) {
  std::vector<Point> points;
  points.reserve(kFloodSize);
  for (int i = 0; i < kFloodSize; ++i) points.push_back({300 + i % 2, row});
  return points;
}

// Floods of X input, sent straight to the server: on one window manager.
class Floods : public DesktopTestWithCases<FloodCase> {
 protected:
  Viewer& x11() { return viewerAs<Viewer>(); }
  XServer& server() { return x11().server(); }

  // While a button pressed over the picture is held, moves keep coming from beyond it, and the
  // pace grows with them; released there, the press makes no click. At the screen's bottom-right
  // pixel the pace is about twice as slow again, for a flood of keys that a busy machine takes a
  // while to send.
  void DragToTheScreenCorner() {
    server().Xdotool({"mousedown", "1"});
    server().Xdotool(
        {"mousemove", std::to_string(kParkedPointerX), std::to_string(kParkedPointerY)});
    server().Xdotool({"mouseup", "1"});
  }
};

TEST_P(Floods, WithinOneTickGiveAtMostOneStepAndLeaveTheViewerResponsive) {
  const FloodCase& c = param();
  FakeInput input(server().display());
  Duration patience{};
  Duration sent{};
  long before = 0;
  int from = -1;
  // A flood that took longer than half a tick to send may have met two pumps, and what follows
  // would prove nothing; on a machine that busy the case starts over with a fresh viewer.
  for (int attempt = 1;; ++attempt) {
    // A busy machine stretches every tick alike; the waits below scale with the start tick.
    patience = 20 * MeasureTick() + 2000ms;
    viewer().MovePointer(kSlowCorner.x, kSlowCorner.y);
    if (c.flood == Flood::kScrubMoves) {
      viewer().Click();  // mode 1 keeps the pace until a move
    } else {
      DragToTheScreenCorner();
    }
    MeasureTick(2, patience);  // the slow pace holds from the second tick after the move
    before = x11().ResidentKiB();

    // The flood goes out right after a new frame appears: a whole tick lies ahead of the pump.
    from = viewer().WaitForChange(viewer().Frame(), patience);
    const auto shown = Clock::now();
    if (c.flood == Flood::kKeys) {
      input.Keys(KeyFlood(c.keys));
    } else {
      input.Moves(x11().window(), SidewaysFlood(kSlowCorner.y));
    }
    sent = std::chrono::duration_cast<Duration>(Clock::now() - shown);
    if (sent < tick_ / 2) break;
    ASSERT_LT(attempt, kAttempts) << "the flood took " << sent.count() << " ms to send, more than "
                                  << "half the tick of " << tick_.count() << " ms, every time";
    RestartViewer();
  }

  std::vector<int> expected;
  for (const int phase : c.next) expected.push_back(Moved(from, phase));
  std::vector<int> seen;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    seen.push_back(viewer().WaitForChange(seen.empty() ? from : seen.back(), patience));
  }
  EXPECT_EQ(seen, expected) << "from frame " << from;
  if (c.stops) {
    EXPECT_EQ(viewer().ChangeWithin(seen.back(), StillFor()), std::nullopt)
        << "should stand on " << seen.back();
  }

  // Still responsive: a space press after the flood changes the lift within a couple of ticks
  // (of the slow pace; mode 1 moves set a faster one).
  const auto asked = Clock::now();
  input.Keys({"space"});
  const std::optional<int> lifted = WaitForLift(1, 3 * tick_ + 1000ms);
  EXPECT_TRUE(lifted.has_value()) << "no frame of lift setting 1 after the space press";
  const auto reaction = std::chrono::duration_cast<Duration>(Clock::now() - asked);
  const long after = x11().ResidentKiB();

  RecordProperty("tick_ms", static_cast<int>(tick_.count()));
  RecordProperty("flood_send_ms", static_cast<int>(sent.count()));
  RecordProperty("space_reaction_ms", static_cast<int>(reaction.count()));
  RecordProperty("rss_before_kib", static_cast<int>(before));
  RecordProperty("rss_after_kib", static_cast<int>(after));
}

INSTANTIATE_TEST_SUITE_P(, Floods,
                         ::testing::Combine(::testing::ValuesIn(RowsNamed(kDesktops, {"openbox"})),
                                            ::testing::ValuesIn(kFloodCases)),
                         RowAndCaseName<FloodCase>);

using FloodMemory = DesktopTest;

// Each round is 10,000 key presses and releases and 10,000 pointer moves: 30,000 X events. The
// first round lets the allocator and Qt's queues grow to what a flood needs; after it the resident
// size must stay within kGrowthBoundKiB over the remaining six: 180,000 events, so a leak of
// 12 bytes per event would break it. Without a leak the size wanders by about 1 MiB as the
// allocator takes and gives back pages.
constexpr int kRounds = 7;
constexpr long kGrowthBoundKiB = 2048;

TEST_P(FloodMemory, RepeatedFloodsLeaveResidentMemoryFlat) {
  Viewer& x11 = viewerAs<Viewer>();
  FakeInput input(x11.server().display());
  // X = 0 on the picture box's left edge: DelayCount 0, and every move of the flood keeps it so.
  viewer().MovePointer(2, 100);
  std::vector<Point> moves;
  for (int i = 0; i < kFloodSize; ++i) moves.push_back({2, 100 + i % 2});
  const std::vector<std::string> keys = KeyFlood({"asterisk", "slash"});

  std::vector<long> resident = {x11.ResidentKiB()};
  for (int round = 0; round < kRounds; ++round) {
    input.Keys(keys);
    input.Moves(x11.window(), moves);
    // The space press goes after the flood, so once its lift change shows, the flood is handled.
    const int still = viewer().WaitUntilStill(300ms);
    input.Keys({"space"});
    const int lifted = viewer().WaitForChange(still);
    EXPECT_EQ(PositionOf(lifted), PositionOf(still)) << "round " << round;
    resident.push_back(x11.ResidentKiB());
  }

  std::string table;
  for (std::size_t i = 0; i < resident.size(); ++i) {
    if (i > 0) table += ' ';
    table += std::to_string(resident[i]);
    RecordProperty("rss_kib_" + std::to_string(i), static_cast<int>(resident[i]));
  }
  EXPECT_LE(resident.back() - resident[1], kGrowthBoundKiB)
      << "resident KiB before and after each round: " << table;
  std::printf("resident KiB before and after each round: %s\n", table.c_str());
}

INSTANTIATE_TEST_SUITE_P(, FloodMemory, ::testing::ValuesIn(RowsNamed(kDesktops, {"openbox"})),
                         RowName);

}  // namespace
}  // namespace quillmont::harness
