#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quillmont {

// Decodes the picture of each image holder, in holder order, as the viewer shows it at `scale`
// (1 or 2: 4 bytes a pixel, blue first, rows of kFrameWidth * scale) and hands it to `use` with its
// frame index. A driver cannot tell frames
// apart without them, so a frame that does not decode ends the driver (status 2), named by `who`.
void ForEachHolderPicture(
    const char* who, const std::function<void(int frame, const std::vector<std::uint8_t>&)>& use,
    int scale = 1);

}  // namespace quillmont
