#pragma once

#include <cstddef>
#include <cstdint>

namespace quillmont {

// The pixel memory of all decoded frames in one block, 2 MiB aligned and marked for huge pages.
// Decoding into fresh small pages costs more in first-touch page faults than the decode itself;
// one huge page takes the faults of 512 small ones. Frames never move and the block is released
// only with the arena, so pictures over it must not outlive it.
class FrameArena {
 public:
  FrameArena(int frames, std::size_t bytesPerFrame);
  ~FrameArena();
  FrameArena(const FrameArena&) = delete;
  FrameArena& operator=(const FrameArena&) = delete;

  std::uint8_t* Frame(int index) const;  // 0 .. frames - 1

 private:
  std::uint8_t* block_ = nullptr;
  std::size_t blockBytes_ = 0;
  std::size_t bytesPerFrame_ = 0;
  int frames_ = 0;
};

}  // namespace quillmont
