#pragma once

#include <vector>

#include "animation/PaceUnit.h"

namespace quillmont {

// Records each pause's length in units instead of spending it.
class CountingPace final : public PaceUnit {
 public:
  void Spin(std::uint64_t units) override { pauses.push_back(units); }

  std::vector<std::uint64_t> pauses;
};

}  // namespace quillmont
