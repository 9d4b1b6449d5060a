#pragma once

#include <cstdint>

namespace quillmont {

// One iteration of the delay count costs one pace unit of busy time. A raw empty loop is far too
// fast to pace frames (a fraction of a nanosecond), so each unit spins a calibrated number of
// times, chosen once per run so that a unit lasts about kUnitNanoseconds on any machine.
class PaceUnit {
 public:
  static constexpr double kUnitNanoseconds = 100.0;

  // Calibrates on first use, so start-up does not pay for it.
  PaceUnit() = default;
  // A fixed number of spins per unit, for tests that must not depend on the clock.
  explicit PaceUnit(std::uint32_t spinsPerUnit) : spinsPerUnit_(spinsPerUnit), calibrated_(true) {}
  virtual ~PaceUnit() = default;

  // Busy for `units` units: no sleep, no timer, and not removable by the optimiser. Virtual so
  // that tests can count the units instead of spending them (one call per pause, not per unit).
  virtual void Spin(std::uint64_t units);

  std::uint32_t SpinsPerUnit();

 private:
  void Calibrate();

  std::uint32_t spinsPerUnit_ = 0;
  bool calibrated_ = false;
};

}  // namespace quillmont
