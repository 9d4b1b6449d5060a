// Start-up: decoding the 36 embedded frames into the image holders, against the bare decode.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>
#include <vector>

#include "app/framestore/FrameSet.h"
#include "app/framestore/ImageHolder.h"
#include "frameformat/FrameDecodeError.h"
#include "frameformat/FrameDecoder.h"
#include "frames/EmbeddedFrames.h"

namespace quillmont {
namespace {

constexpr int kRepetitions = 5;

// What the main window does as it starts: the 36 holders decoded into one huge-page arena, the
// first frame, then the rest on every core, for a device pixel ratio (the argument, in tenths),
// until all are held. Every run decodes into fresh pages, as the viewer does.
void BM_DecodeAndHold36(benchmark::State& state) {
  const double ratio = static_cast<double>(state.range(0)) / 10;
  for (auto _ : state) {
    auto frames = std::make_unique<FrameSet>(ratio);
    frames->Ready(0);
    frames->DecodeRest();  // as the viewer does once the first frame is on screen
    for (int frame = 1; frame < kFrameCount; ++frame) frames->Ready(frame);
    benchmark::DoNotOptimize(frames.get());
    state.PauseTiming();  // releasing the frames is not part of start-up
    frames.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFrameCount);
}
BENCHMARK(BM_DecodeAndHold36)
    ->Arg(10)
    ->Arg(15)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The way before the arena, for comparison: each holder decodes into small pages of its own on
// one thread, and pays a first-touch fault for every 4 KiB.
void BM_DecodeAndHold36SmallPages(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<ImageHolder>> holders;
    holders.reserve(kFrameCount);
    for (int frame = 0; frame < kFrameCount; ++frame) {
      holders.push_back(std::make_unique<ImageHolder>(frame, DensityFor(1)));
    }
    benchmark::DoNotOptimize(holders.data());
    state.PauseTiming();
    holders.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFrameCount);
}
BENCHMARK(BM_DecodeAndHold36SmallPages)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The floor: the decoder alone on one thread, the same 36 frames into pictures already allocated
// and touched. The difference to the figures above is allocation and first-touch page faults
// (less the second thread's share).
void BM_DecodeOnly36(benchmark::State& state) {
  std::vector<QImage> pictures;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    pictures.emplace_back(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    pictures.back().fill(0);
  }
  FrameDecoder decoder;
  for (auto _ : state) {
    try {
      for (int frame = 0; frame < kFrameCount; ++frame) {
        QImage& picture = pictures[static_cast<std::size_t>(frame)];
        decoder.Decode(EncodedFrame(frame), ImageHolder::kPixelOrder,
                       {picture.bits(), FrameBytes(ImageHolder::kPixelOrder)});
      }
    } catch (const FrameDecodeError& error) {
      state.SkipWithError(error.what());
      break;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrameCount);
}
BENCHMARK(BM_DecodeOnly36)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quillmont
