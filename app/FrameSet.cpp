#include "app/FrameSet.h"

#include <exception>
#include <thread>

#include "frames/EmbeddedFrames.h"

namespace quillmont {

namespace {

// The machine's second core decodes every other frame while the first does the rest: start-up
// waits for all 36 before the window shows.
constexpr int kDecodeThreads = 2;

}  // namespace

FrameSet::FrameSet()
    : arena_(kImageHolderCount, ImageHolder::kFrameBytes),
      holders_(static_cast<std::size_t>(kImageHolderCount)) {
  std::vector<std::exception_ptr> errors(holders_.size());
  auto decode = [this, &errors](int first) {
    for (int holder = first; holder <= kImageHolderCount; holder += kDecodeThreads) {
      const auto slot = static_cast<std::size_t>(holder - 1);
      try {
        holders_[slot] = std::make_unique<ImageHolder>(holder, EncodedFrameOfHolder(holder),
                                                       arena_.Frame(holder - 1));
      } catch (...) {
        errors[slot] = std::current_exception();
      }
    }
  };
  std::vector<std::jthread> helpers;
  for (int first = 2; first <= kDecodeThreads; ++first) helpers.emplace_back(decode, first);
  decode(1);
  helpers.clear();  // joins
  for (const std::exception_ptr& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

const ImageHolder& FrameSet::Image(int holder) const {
  return *holders_.at(static_cast<std::size_t>(holder - 1));
}

}  // namespace quillmont
