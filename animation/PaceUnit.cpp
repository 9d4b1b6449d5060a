#include "animation/PaceUnit.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace quillmont {

namespace {

// Calibration times short runs of the unit loop itself, overhead included, and rescales the spins
// per unit until a unit lasts its target. Each timed run lasts about 0.1 ms and the whole about
// 12 ms, so the first pause hardly shows it.
//
// On a busy machine the thread is preempted in the middle of runs. Its own processor-time clock
// does not count the time it spent waiting, and nothing makes the loop run faster than it can, so
// the fastest of many runs is the one to trust: a busy moment no longer shortens every pause.
struct Round {
  std::uint64_t units;  // per timed run
  int runs;             // the fastest of them counts
};
constexpr Round kRounds[] = {
    {1000, 3},    // a first estimate from a guess that may be far off
    {2000, 5},    // close to the target
    {1000, 100},  // the figure: many short runs over about 10 ms, so that some are undisturbed
};
constexpr std::uint32_t kFirstGuess = 64;

void SpinUnits(std::uint64_t units, std::uint32_t spinsPerUnit) {
  for (std::uint64_t i = 0; i < units; ++i) {
    // The empty asm makes both counters opaque, so the optimiser cannot drop or fold the loops.
    for (std::uint32_t j = 0; j < spinsPerUnit; ++j) asm volatile("" : "+r"(j));
    asm volatile("" : "+r"(i));
  }
}

double ThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double NanosecondsPerUnit(std::uint32_t spinsPerUnit, const Round& round) {
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < round.runs; ++run) {
    const double start = ThreadNanoseconds();
    SpinUnits(round.units, spinsPerUnit);
    best = std::min(best, ThreadNanoseconds() - start);
  }
  return best / static_cast<double>(round.units);
}

}  // namespace

void PaceUnit::Spin(std::uint64_t units) {
  if (!calibrated_) Calibrate();
  SpinUnits(units, spinsPerUnit_);
}

std::uint32_t PaceUnit::SpinsPerUnit() {
  if (!calibrated_) Calibrate();
  return spinsPerUnit_;
}

void PaceUnit::Calibrate() {
  // The loop overhead is a small share of a unit, so rescaling converges in a few rounds.
  double spins = kFirstGuess;
  for (const Round& round : kRounds) {
    const double took = NanosecondsPerUnit(static_cast<std::uint32_t>(spins), round);
    spins = std::clamp(spins * kUnitNanoseconds / std::max(took, 1e-3), 1.0, 1e7);
  }
  spinsPerUnit_ = static_cast<std::uint32_t>(std::lround(spins));
  calibrated_ = true;
}

}  // namespace quillmont
