#pragma once

namespace quillmont {

// A decoded frame as the window side holds it. The core never looks inside: it only passes the
// references on, so a tick copies no pixels.
struct Picture;
using PictureRef = const Picture*;

}  // namespace quillmont
