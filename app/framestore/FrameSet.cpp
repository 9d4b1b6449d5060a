#include "app/framestore/FrameSet.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "app/framestore/FrameArena.h"

namespace quillmont {

namespace {

// Threads besides the caller's that decode: every other core, and one at least, so that the
// caller is free for the window while the frames behind the first are decoded.
unsigned HelperThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1U, 1U, static_cast<unsigned>(kFrameCount));
}

}  // namespace

class FrameSet::Round {
 public:
  // The helpers may decode the first `allowed` frames at once, the rest once Allow says so.
  Round(const FrameDensity& density, const FailureReport& failed, int allowed)
      : density_(density),
        failed_(failed),
        arena_(kFrameCount, density.FrameBytes()),
        allowed_(allowed) {
    const unsigned helpers = HelperThreads();
    helpers_.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i) {
      helpers_.emplace_back([this] {
        for (;;) {
          const int limit = allowed_.load();
          if (DecodeNext(limit)) continue;
          if (next_.load() >= kFrameCount) return;
          allowed_.wait(limit);
        }
      });
    }
  }
  // The helpers finish the frames they have in hand, then find none left to take.
  ~Round() {
    next_ = kFrameCount;
    Allow(kFrameCount);
    helpers_.clear();
  }

  void Allow(int frames) {
    allowed_ = frames;
    allowed_.notify_all();
  }
  Round(const Round&) = delete;
  Round& operator=(const Round&) = delete;

  // Frame `frame` as held, once decoded. Meanwhile the caller decodes frames up to it that nobody
  // has taken: none after it, which would keep it waiting for a frame it does not need.
  const QImage& WaitFor(int frame) {
    std::atomic<Progress>& progress = progress_[static_cast<std::size_t>(frame)];
    while (progress.load() == Progress::kPending) {
      if (!DecodeNext(frame + 1)) progress.wait(Progress::kPending);
    }
    if (progress.load() == Progress::kFailed) {
      std::rethrow_exception(errors_[static_cast<std::size_t>(frame)]);
    }
    return images_[static_cast<std::size_t>(frame)];
  }

 private:
  enum class Progress { kPending, kReady, kFailed };

  // Decodes the lowest frame nobody has taken yet if it lies below `limit`; false if it does not.
  bool DecodeNext(int limit) {
    int frame = next_.load();
    do {
      if (frame >= limit || frame >= kFrameCount) return false;
    } while (!next_.compare_exchange_weak(frame, frame + 1));
    const auto slot = static_cast<std::size_t>(frame);
    try {
      images_[slot] = DrawFrame(frame, density_, arena_.Frame(frame));
      progress_[slot] = Progress::kReady;
    } catch (const FrameDecodeError& error) {
      errors_[slot] = std::current_exception();
      progress_[slot] = Progress::kFailed;
      if (failed_ && !reported_.exchange(true)) failed_(error);
    } catch (...) {
      errors_[slot] = std::current_exception();
      progress_[slot] = Progress::kFailed;
    }
    progress_[slot].notify_all();
    return true;
  }

  const FrameDensity density_;
  const FailureReport& failed_;
  std::atomic<bool> reported_{false};
  FrameArena arena_;  // outlives the images over it
  std::array<QImage, kFrameCount> images_;
  std::array<std::exception_ptr, kFrameCount> errors_;
  std::array<std::atomic<Progress>, kFrameCount> progress_{};
  std::atomic<int> next_{0};
  std::atomic<int> allowed_;           // frames below it are the helpers' to take
  std::vector<std::jthread> helpers_;  // last: they stop before what they write to goes
};

FrameSet::FrameSet(double devicePixelRatio, FailureReport failed)
    : density_(DensityFor(devicePixelRatio)), failed_(std::move(failed)) {
  for (int frame = 0; frame < kFrameCount; ++frame) {
    holders_[static_cast<std::size_t>(frame)] = ImageHolder(frame);
  }
  // The first frame at once, on another core while the window is being made.
  round_ = std::make_unique<Round>(density_, failed_, 1);
}

FrameSet::~FrameSet() = default;

const ImageHolder& FrameSet::Holder(int frame) const {
  return holders_.at(static_cast<std::size_t>(frame));
}

void FrameSet::DecodeRest() {
  if (restAllowed_) return;
  restAllowed_ = true;
  round_->Allow(kFrameCount);
}

const ImageHolder& FrameSet::Ready(int frame) {
  const auto slot = static_cast<std::size_t>(frame);
  ImageHolder& holder = holders_.at(slot);
  if (!held_[slot]) {
    holder.Hold(round_->WaitFor(frame));
    held_[slot] = true;
  }
  return holder;
}

void FrameSet::Redraw(double devicePixelRatio) {
  const FrameDensity density = DensityFor(devicePixelRatio);
  // Every frame is waited for here: every core decodes at once.
  auto round = std::make_unique<Round>(density, failed_, kFrameCount);
  std::array<QImage, kFrameCount> images;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    images[static_cast<std::size_t>(frame)] = round->WaitFor(frame);
  }
  for (int frame = 0; frame < kFrameCount; ++frame) {
    holders_[static_cast<std::size_t>(frame)].Hold(images[static_cast<std::size_t>(frame)]);
  }
  held_.fill(true);
  restAllowed_ = true;
  density_ = density;
  round_ = std::move(round);  // the old frames' arena goes with the old round
}

}  // namespace quillmont
