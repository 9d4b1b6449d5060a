/*
 * Sorts the stretches by start, then folds each one into the last kept stretch when it starts at
 * or before that stretch's end. Stretches that only touch therefore join too, e.g. [0,2] and [2,3]
 * become [0,3].
 */
#include "tests/mechanism/Stretches.h"

#include <algorithm>

namespace quillmont::mechanismtest {

std::vector<Stretch> Merged(std::vector<Stretch> stretches) {
  std::sort(stretches.begin(), stretches.end(),
            [](const Stretch& p, const Stretch& q) { return p.from < q.from; });
  std::vector<Stretch> merged;
  for (const Stretch& s : stretches) {
    if (!merged.empty() && s.from <= merged.back().to) {
      merged.back().to = std::max(merged.back().to, s.to);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

}  // namespace quillmont::mechanismtest
