#pragma once

#include <cstdint>

namespace quillmont {

// One iteration of the delay count lasts one pace unit: kUnitNanoseconds of the monotonic clock.
// The count keeps the processor busy the whole time (no sleep, no timer, no yield), and its
// counter is read off the clock as it goes, so nothing is calibrated: neither the load on the
// other core nor a change of processor speed makes a pause shorter or longer than its length.
class PaceUnit {
 public:
  static constexpr std::uint64_t kUnitNanoseconds = 100;

  virtual ~PaceUnit() = default;

  // Busy until `units` units of monotonic time have passed since the call. Virtual so that tests
  // can count the units instead of spending them (one call per pause, not per unit).
  virtual void Spin(std::uint64_t units);
};

}  // namespace quillmont
