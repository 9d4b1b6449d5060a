// Start-up: decoding the 36 embedded frames into the image holders, against the bare decode.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <QImage>
#include <memory>
#include <vector>

#include "app/ImageHolder.h"
#include "frames/EmbeddedFrames.h"

namespace quillmont {
namespace {

constexpr int kRepetitions = 5;
constexpr int kFrameWidth = 512;
constexpr int kFrameHeight = 384;

// What the main window does before it is shown: 36 holders, each decoding its frame into memory
// of its own, all held at once. Every run decodes into fresh pages, as the viewer does.
void BM_DecodeAndHold36(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<ImageHolder>> holders;
    holders.reserve(kImageHolderCount);
    for (int holder = 1; holder <= kImageHolderCount; ++holder) {
      holders.push_back(std::make_unique<ImageHolder>(holder, EncodedFrameOfHolder(holder)));
    }
    benchmark::DoNotOptimize(holders.data());
    state.PauseTiming();  // releasing the frames is not part of start-up
    holders.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kImageHolderCount);
}
BENCHMARK(BM_DecodeAndHold36)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The floor: the decoder alone, the same 36 frames into pictures already allocated and touched.
// The difference to the figure above is allocation and first-touch page faults.
void BM_DecodeOnly36(benchmark::State& state) {
  std::vector<QImage> pictures;
  for (int holder = 1; holder <= kImageHolderCount; ++holder) {
    pictures.emplace_back(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    pictures.back().fill(0);
  }
  tjhandle decoder = tjInitDecompress();
  for (auto _ : state) {
    for (int holder = 1; holder <= kImageHolderCount; ++holder) {
      const auto jpeg = EncodedFrameOfHolder(holder);
      QImage& picture = pictures[static_cast<std::size_t>(holder - 1)];
      if (tjDecompress2(decoder, jpeg.data(), static_cast<unsigned long>(jpeg.size()),
                        picture.bits(), picture.width(), static_cast<int>(picture.bytesPerLine()),
                        picture.height(), TJPF_BGRX, 0) != 0) {
        state.SkipWithError(tjGetErrorStr2(decoder));
        break;
      }
    }
    benchmark::ClobberMemory();
  }
  tjDestroy(decoder);
  state.SetItemsProcessed(state.iterations() * kImageHolderCount);
}
BENCHMARK(BM_DecodeOnly36)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quillmont
