#pragma once

#include <array>
#include <memory>
#include <vector>

#include "tools/renderer/Finish.h"
#include "tools/renderer/Solid.h"

namespace quillmont::render {

// The nine parts, each a solid in its own frame; the mechanism poses them per frame.
enum PartId : int {
  kHead,
  kSeatRing,
  kStem,
  kCollar,
  kLink,
  kControlMember,
  kLever,
  kCrescent,
  kCam,
  kPartCount
};

struct Part {
  const char* name = "";
  std::vector<std::unique_ptr<Solid>> solids;
  std::array<Finish, kSurfaceCount> finishes{};  // by Surface
  Bounds bounds;                                 // in the part's own frame
};

using Model = std::array<Part, kPartCount>;

Model BuildModel();

}  // namespace quillmont::render
