#pragma once

#include "tools/renderer/Mechanism.h"
#include "tools/renderer/Model.h"

namespace quillmont::mechanismtest {

// The model and its mechanism, posed through the frames' own camera, as the renderer sees them.
struct Scene {
  render::Model model = render::BuildModel();
  render::Mechanism mechanism{render::Camera{}};
};

// Built once and shared by every test in the binary.
const Scene& TheScene();

}  // namespace quillmont::mechanismtest
