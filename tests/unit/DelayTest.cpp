#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "animation/Delay.h"
#include "tests/unit/CountingPace.h"
#include "tests/unit/ScriptedWindow.h"

namespace quillmont {
namespace {

struct CountCase {
  const char* name;
  double delayCount;
  std::uint64_t iterations;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

const CountCase kCounts[] = {
    {"Zero", 0.0, 1},
    {"MinusHalf", -0.5, 0},
    {"MinusThree", -3.0, 0},
    {"TwoAndAHalf", 2.5, 3},
    {"StartPace", 1000000.0, 1000001},
    {"ScrubPace", 80000.0, 80001},
    {"FiftyTimesStart", 50000000.0, 50000001},
    // Above 2^24 single precision skips whole numbers; the count must still end exactly.
    {"AboveSinglePrecisionRange", 16777218.0, 16777219},
    {"LargestSingle", static_cast<double>(std::numeric_limits<float>::max()),
     std::numeric_limits<std::uint64_t>::max()},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0},
    {"MinusInfinity", -std::numeric_limits<double>::infinity(), 0},
};

class DelayCount : public testing::TestWithParam<CountCase> {};

TEST_P(DelayCount, MakesFloorPlusOneIterations) {
  EXPECT_EQ(DelayIterations(GetParam().delayCount), GetParam().iterations);
}

INSTANTIATE_TEST_SUITE_P(Values, DelayCount, testing::ValuesIn(kCounts),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Delay, CountsThenPumpsOnce) {
  ScriptedWindow window;
  AnimationState s;
  s.DelayCount = 2000.75;
  CountingPace pace;
  window.At(1, [&] { EXPECT_EQ(pace.pauses, (std::vector<std::uint64_t>{2001})); });
  Delay(s, window, pace);
  EXPECT_EQ(window.log(), (std::vector<std::string>{"pump"}));
}

TEST(Delay, ReadsDelayCountBeforeThePump) {
  // A move handled in this pump paces the next pause, not this one.
  ScriptedWindow window;
  AnimationState s;
  s.DelayCount = -1;
  window.At(1, [&] { s.DelayCount = 5; });
  CountingPace pace;
  Delay(s, window, pace);
  Delay(s, window, pace);
  EXPECT_EQ(pace.pauses, (std::vector<std::uint64_t>{0, 6}));
}

// The pause lasts its length of monotonic time at the least: a loop the optimiser dropped, or a
// unit counted faster than the clock, would end early. (How much longer a busy machine makes it
// is a figure for scripts/bench, not a test.)
class PaceUnitLength : public testing::TestWithParam<std::uint64_t> {};

TEST_P(PaceUnitLength, LastsAtLeastItsUnits) {
  const std::uint64_t units = GetParam();
  PaceUnit pace;
  const auto start = std::chrono::steady_clock::now();
  pace.Spin(units);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count(),
            static_cast<std::int64_t>(units * PaceUnit::kUnitNanoseconds));
}

INSTANTIATE_TEST_SUITE_P(Units, PaceUnitLength, testing::Values(1, 1000, 80001, 200000));

}  // namespace
}  // namespace quillmont
