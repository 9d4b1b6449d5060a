#include "animation/PaceUnit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace quillmont {

namespace {

// Each timed run is short (about 0.4 ms at the target) so calibration stays well under 30 ms;
// the minimum of several runs discards the ones that were preempted.
constexpr std::uint64_t kCalibrationUnits = 4000;
constexpr int kRunsPerRound = 7;
constexpr int kRounds = 4;
constexpr std::uint32_t kFirstGuess = 64;

void SpinUnits(std::uint64_t units, std::uint32_t spinsPerUnit) {
  for (std::uint64_t i = 0; i < units; ++i) {
    // The empty asm makes both counters opaque, so the optimiser cannot drop or fold the loops.
    for (std::uint32_t j = 0; j < spinsPerUnit; ++j) asm volatile("" : "+r"(j));
    asm volatile("" : "+r"(i));
  }
}

double NanosecondsPerUnit(std::uint32_t spinsPerUnit) {
  using Clock = std::chrono::steady_clock;
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < kRunsPerRound; ++run) {
    const auto start = Clock::now();
    SpinUnits(kCalibrationUnits, spinsPerUnit);
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    best = std::min(best, took.count());
  }
  return best / static_cast<double>(kCalibrationUnits);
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
  // Timing the whole unit, loop overhead included, and rescaling converges in a few rounds.
  double spins = kFirstGuess;
  for (int round = 0; round < kRounds; ++round) {
    const double took = NanosecondsPerUnit(static_cast<std::uint32_t>(spins));
    spins = std::clamp(spins * kUnitNanoseconds / std::max(took, 1e-3), 1.0, 1e7);
  }
  spinsPerUnit_ = static_cast<std::uint32_t>(std::lround(spins));
  calibrated_ = true;
}

}  // namespace quillmont
