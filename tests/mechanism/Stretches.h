#pragma once

#include <vector>

namespace quillmont::mechanismtest {

// Where a ray runs inside something: from one distance along it to another.
struct Stretch {
  double from, to;
};

// The stretches in order along the ray, overlapping ones merged, so each solid's own spans add up
// to where the ray is inside their union.
std::vector<Stretch> Merged(std::vector<Stretch> stretches);

}  // namespace quillmont::mechanismtest
