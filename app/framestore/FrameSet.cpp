#include "app/framestore/FrameSet.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "frames/EmbeddedFrames.h"

namespace quillmont {

namespace {

// Every core shares the decoding: start-up waits for all 36 before the window shows. The threads
// take frames one at a time from a common counter, so a helper that a busy machine leaves
// waiting for a core holds up at most the one frame it has in hand.
unsigned HelperThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::min(cores > 1 ? cores - 1 : 0U, static_cast<unsigned>(kFrameCount - 1));
}

}  // namespace

FrameSet::FrameSet()
    : arena_(kFrameCount, ImageHolder::kFrameBytes),
      holders_(static_cast<std::size_t>(kFrameCount)) {
  std::vector<std::exception_ptr> errors(holders_.size());
  std::atomic<int> nextFrame{0};
  auto decode = [this, &errors, &nextFrame] {
    for (int frame = nextFrame++; frame < kFrameCount; frame = nextFrame++) {
      const auto slot = static_cast<std::size_t>(frame);
      try {
        holders_[slot] =
            std::make_unique<ImageHolder>(frame, EncodedFrame(frame), arena_.Frame(frame));
      } catch (...) {
        errors[slot] = std::current_exception();
      }
    }
  };
  std::vector<std::jthread> helpers;
  const unsigned helperCount = HelperThreads();
  helpers.reserve(helperCount);
  for (unsigned helper = 0; helper < helperCount; ++helper) helpers.emplace_back(decode);
  decode();
  helpers.clear();  // joins
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

const ImageHolder& FrameSet::Holding(int frame) const {
  return *holders_.at(static_cast<std::size_t>(frame));
}

}  // namespace quillmont
