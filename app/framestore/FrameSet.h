#pragma once

#include <array>
#include <memory>

#include "app/framestore/FrameDensity.h"
#include "app/framestore/ImageHolder.h"
#include "frameformat/FlipBook.h"

namespace quillmont {

// The 36 image holders, their frames decoded into one arena for the density the window shows.
// Frame 0 is decoded first and the others behind it, on the other cores, so that the first frame
// waits for no other; a holder is handed out once its own frame is ready. The holders and their
// pictures stay the same objects for as long as the set lives, whatever density they hold.
class FrameSet {
 public:
  // Starts decoding for a window of `devicePixelRatio`.
  explicit FrameSet(double devicePixelRatio);
  ~FrameSet();  // waits for the decoding under way
  FrameSet(const FrameSet&) = delete;
  FrameSet& operator=(const FrameSet&) = delete;

  // The holder of frame 0..35 once its frame is decoded; until then this thread decodes frames
  // that nobody has taken yet, or waits. Throws FrameDecodeError naming the frame if it is
  // unusable.
  const ImageHolder& Holding(int frame);

  // Holds every frame again for another ratio, decoded into a new arena, and returns once all are;
  // the old arena is released. Throws FrameDecodeError as Holding does.
  void Redraw(double devicePixelRatio);

  const FrameDensity& density() const { return density_; }

 private:
  class Round;  // one decoding of all frames for a density, into an arena of its own

  FrameDensity density_;
  std::array<ImageHolder, kFrameCount> holders_;
  std::unique_ptr<Round> round_;  // the frames the holders show, or are about to
};

}  // namespace quillmont
