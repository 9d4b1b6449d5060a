#pragma once

#include <array>
#include <vector>

#include "tools/jpeg/BlockBytes.h"
#include "tools/renderer/Model.h"

namespace quillmont::render {

// A frame's compressed bytes shared out among the parts it shows: each 16 x 16 block's bytes go
// to the parts in it by their share of its pixels. The background is the last entry.
using PartBytes = std::array<double, kPartCount + 1>;

// parts: which part each pixel shows, -1 for the background, rows of `width` pixels.
PartBytes SharePartBytes(const tools::BlockBytes& blocks, const std::vector<int>& parts, int width);

}  // namespace quillmont::render
