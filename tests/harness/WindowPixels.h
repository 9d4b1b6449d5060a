#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "frameformat/RgbImage.h"
#include "tests/harness/PixelBox.h"

namespace quillmont::harness {

// The pixels of `box` of `window` (in the window's own coordinates), 8 bits a channel; nullopt when
// the window cannot be read (gone, not viewable, the box outside it). The X error is trapped, not
// fatal: a program being timed may end or unmap its window at any moment.
std::optional<RgbImage> ReadWindowPixels(Display* display, Window window, const PixelBox& box);

}  // namespace quillmont::harness
