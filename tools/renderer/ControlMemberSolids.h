#pragma once

#include <memory>
#include <vector>

#include "tools/renderer/Solid.h"

namespace quillmont::render {

// The control member, in its own frame (see Dimensions.h): a tall block with a bevelled head, a
// pocket, a notched disc on its left face and a cradle at its foot. Its faces are planes turned
// so that, as the member turns from one lift setting to the next, each meets the light at its own
// angle and changes shade.
std::vector<std::unique_ptr<Solid>> ControlMemberSolids();

}  // namespace quillmont::render
