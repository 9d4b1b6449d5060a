// The figures' targets, worked out from the program's own constants and printed as JSON for
// scripts/bench, so that a change to the pace rule, the pace unit or the frames' size moves the
// targets with it.
//
//   quillmont_bench_targets
#include <cstdio>
#include <nlohmann/json.hpp>

#include "animation/Pace.h"
#include "app/framestore/FrameDensity.h"
#include "bench/PaceTargets.h"
#include "frameformat/FlipBook.h"

int main() {
  using namespace quillmont;
  using nlohmann::json;
  const double centre = SpeedDelayCount(kCentreClientX, kCentreClientY);
  json targets;
  targets["pace"] = {
      {"start",
       {{"delay_count", kStartDelayCount}, {"ticks_per_second", TicksPerSecond(kStartDelayCount)}}},
      {"centre",
       {{"delay_count", centre},
        {"ticks_per_second", TicksPerSecond(centre)},
        {"client_x", kCentreClientX},
        {"client_y", kCentreClientY}}},
      {"scrub",
       {{"delay_count", kScrubDelayCount}, {"ticks_per_second", TicksPerSecond(kScrubDelayCount)}}},
  };
  json densities = json::array();
  for (const int scale : kFrameScales) {
    const FrameDensity density = DensityFor(scale);
    densities.push_back({{"ratio", scale},
                         {"width", density.width},
                         {"height", density.height},
                         {"frame_bytes", density.FrameBytes()},
                         {"set_bytes", density.FrameBytes() * kFrameCount}});
  }
  targets["frames"] = {{"count", kFrameCount}, {"densities", densities}};
  std::puts(targets.dump(2).c_str());
  return 0;
}
