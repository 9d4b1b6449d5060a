#include "app/framestore/FrameArena.h"

#include <sys/mman.h>

#include <new>
#include <stdexcept>

namespace quillmont {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t to) { return (bytes + to - 1) / to * to; }

}  // namespace

FrameArena::FrameArena(int frames, std::size_t bytesPerFrame)
    : bytesPerFrame_(bytesPerFrame), frames_(frames) {
  blockBytes_ = RoundUp(static_cast<std::size_t>(frames) * bytesPerFrame, kHugePage);
  // mmap promises only page alignment: map one huge page more and trim to a 2 MiB boundary.
  const std::size_t mappedBytes = blockBytes_ + kHugePage;
  void* mapped =
      mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<std::uint8_t*>(mapped);
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  auto* aligned = start + (RoundUp(address, kHugePage) - address);
  if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
  const std::uint8_t* end = start + mappedBytes;
  const std::uint8_t* alignedEnd = aligned + blockBytes_;
  if (end > alignedEnd) {
    munmap(const_cast<std::uint8_t*>(alignedEnd), static_cast<std::size_t>(end - alignedEnd));
  }
  block_ = aligned;
  // Only a hint: without transparent huge pages the frames still work, with small pages.
  madvise(block_, blockBytes_, MADV_HUGEPAGE);
}

FrameArena::~FrameArena() { munmap(block_, blockBytes_); }

std::uint8_t* FrameArena::Frame(int index) const {
  if (index < 0 || index >= frames_) throw std::out_of_range("frame arena index");
  return block_ + static_cast<std::size_t>(index) * bytesPerFrame_;
}

}  // namespace quillmont
