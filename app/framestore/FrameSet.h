#pragma once

#include <memory>
#include <vector>

#include "app/framestore/FrameArena.h"
#include "app/framestore/ImageHolder.h"

namespace quillmont {

// The 36 image holders with their frames decoded into one arena, on every core. The arena is
// declared first so that it outlives the holders' pictures over it.
class FrameSet {
 public:
  // Throws FrameDecodeError naming the first unusable frame.
  FrameSet();

  const ImageHolder& Holding(int frame) const;  // the holder of frame 0..35

 private:
  FrameArena arena_;
  std::vector<std::unique_ptr<ImageHolder>> holders_;
};

}  // namespace quillmont
