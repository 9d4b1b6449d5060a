/*
 * Formats a frame number as a zero-padded, two-digit JPEG file name.
 */
#include "frameformat/FrameFileName.h"

#include <cstdio>

namespace quillmont {

std::string FrameFileName(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame%02d.jpg", frame);
  return name;
}

}  // namespace quillmont
