#pragma once

#include "tools/renderer/Model.h"
#include "tools/renderer/Pose.h"

namespace quillmont::mechanismtest {

// The volume, mm^3, that two posed parts both fill. Parallel rays along world z, one through the
// middle of each cell of a square grid, cross both parts; along each ray the stretches inside the
// two are found exactly by the solids' own ray tests, so only the grid across the rays is sampled.
// Parts whose surfaces merely touch share nothing; one that digs a depth e into another over an
// area A shares about e * A.
double SharedVolume(const render::Part& a, const render::Pose& poseA, const render::Part& b,
                    const render::Pose& poseB, double cell);

}  // namespace quillmont::mechanismtest
