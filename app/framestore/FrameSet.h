#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/framestore/FrameDensity.h"
#include "app/framestore/ImageHolder.h"
#include "frameformat/FlipBook.h"

namespace quillmont {

// The 36 image holders, their frames decoded into one arena for the density the window shows.
// Frame 0 is decoded first, on another core while the window is made; the others only once
// DecodeRest says the first frame is on screen, so that their decoding takes no processor time from
// the first frame's way to the screen (on two cores, it did: the start took up to 1.35 times the
// floor's at scale 2). Until then a frame asked for is decoded by the caller. The holders and their
// pictures are there from the start and stay the same objects for as long as the set lives,
// whatever density they hold: a picture can be taken at once and shows its frame once the frame is
// ready.
class FrameSet {
 public:
  using FailureReport = std::function<void(const FrameDecodeError&)>;

  // Starts decoding for a window of `devicePixelRatio`. `failed`, if given, hears of the first
  // frame that cannot be decoded as soon as a decoding thread finds it, on that thread.
  explicit FrameSet(double devicePixelRatio, FailureReport failed = {});
  ~FrameSet();  // waits for the decoding under way
  FrameSet(const FrameSet&) = delete;
  FrameSet& operator=(const FrameSet&) = delete;

  // The holder of frame 0..35, at once; its picture may hold nothing until Ready(frame).
  const ImageHolder& Holder(int frame) const;
  // The same holder, holding its frame: until the frame is decoded this thread decodes frames
  // nobody has taken yet, or waits. Throws FrameDecodeError naming the frame if it is unusable.
  const ImageHolder& Ready(int frame);

  // Lets the other cores decode the frames nobody has taken yet: call once the first frame is on
  // screen. Later calls cost next to nothing.
  void DecodeRest();

  // Holds every frame again for another ratio, decoded into a new arena, and returns once all are;
  // the old arena is released. Throws FrameDecodeError as Ready does.
  void Redraw(double devicePixelRatio);

  const FrameDensity& density() const { return density_; }

 private:
  class Round;  // one decoding of all frames for a density, into an arena of its own

  FrameDensity density_;
  FailureReport failed_;
  std::array<ImageHolder, kFrameCount> holders_;
  std::unique_ptr<Round> round_;          // the frames the holders show, or are about to
  std::array<bool, kFrameCount> held_{};  // whether a holder holds its frame of this round
  bool restAllowed_ = false;
};

}  // namespace quillmont
