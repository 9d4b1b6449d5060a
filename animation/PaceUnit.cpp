#include "animation/PaceUnit.h"

#include <ctime>

namespace quillmont {

namespace {

std::uint64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000U +
         static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace

void PaceUnit::Spin(std::uint64_t units) {
  const std::uint64_t start = MonotonicNanoseconds();
  // The counter is the number of units whose time is up, read off the clock on every pass: the
  // count ends as soon as the last unit has passed, however long the thread waited for a core
  // in between. Dividing the elapsed time rather than multiplying the units cannot overflow.
  for (std::uint64_t counted = 0; counted < units;) {
    counted = (MonotonicNanoseconds() - start) / kUnitNanoseconds;
  }
}

}  // namespace quillmont
