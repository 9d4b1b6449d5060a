#pragma once

#include <string>

namespace quillmont {

// The name frame 0 .. kFrameCount - 1 has on disk: "frame00.jpg" .. "frame35.jpg".
std::string FrameFileName(int frame);

}  // namespace quillmont
