// Renders the 36 frames of the valve train into OUTPUT_DIR/frame00.jpg .. frame35.jpg.
//
//   quillmont_render_frames [--profile] OUTPUT_DIR [FRAME...]
//
// With frame numbers, renders only those (handy while tuning the scene).
// Frame k shows lift setting k / 12 at cam position k % 12. Both cores render; each frame is
// reported as it is written. --profile then prints where each frame's bytes go: every 16 x 16
// block's share of the scan, given to the parts it shows, and the bytes per thousand pixels of
// each part, which is what the finish and the shape of a part cost.

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frameformat/FlipBook.h"
#include "frameformat/FrameFileName.h"
#include "tools/jpeg/BlockBytes.h"
#include "tools/jpeg/JpegFile.h"
#include "tools/renderer/Camera.h"
#include "tools/renderer/Mechanism.h"
#include "tools/renderer/Model.h"
#include "tools/renderer/PartBytes.h"
#include "tools/renderer/Renderer.h"

namespace {

using quillmont::kFrameCount;
constexpr unsigned kThreads = 2;  // the machine's two cores

struct FrameCost {
  std::size_t fileBytes = 0;
  quillmont::render::PartBytes bytes{};
  std::array<int, quillmont::render::kPartCount + 1> pixels{};
};

void PrintCosts(const quillmont::render::Model& model, const std::vector<int>& frames,
                const std::vector<FrameCost>& costs) {
  using quillmont::render::kPartCount;
  const auto name = [&](int k) { return k < kPartCount ? model[k].name : "background"; };
  std::printf("\nbytes per part: each 16x16 block's bytes shared by the parts' pixels in it\n");
  std::printf("frame    file");
  for (int k = 0; k <= kPartCount; ++k) std::printf(" %10.10s", name(k));
  std::printf("\n");
  FrameCost sum;
  for (const int k : frames) {
    const FrameCost& p = costs[static_cast<std::size_t>(k)];
    std::printf("%5d %7zu", k, p.fileBytes);
    for (int i = 0; i <= kPartCount; ++i) {
      std::printf(" %10.0f", p.bytes[static_cast<std::size_t>(i)]);
      sum.bytes[static_cast<std::size_t>(i)] += p.bytes[static_cast<std::size_t>(i)];
      sum.pixels[static_cast<std::size_t>(i)] += p.pixels[static_cast<std::size_t>(i)];
    }
    sum.fileBytes += p.fileBytes;
    std::printf("\n");
  }
  std::printf("%5s %7zu", "all", sum.fileBytes);
  for (const double b : sum.bytes) std::printf(" %10.0f", b);
  std::printf("\nbytes per 1000 px");
  for (std::size_t i = 0; i < sum.bytes.size(); ++i)
    std::printf(" %10.1f", sum.pixels[i] > 0 ? 1000 * sum.bytes[i] / sum.pixels[i] : 0.0);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillmont::render;
  const bool profile = argc > 1 && std::strcmp(argv[1], "--profile") == 0;
  const int first = profile ? 2 : 1;
  if (argc <= first) {
    std::fprintf(stderr, "usage: %s [--profile] OUTPUT_DIR [FRAME...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[first];
  std::filesystem::create_directories(out);

  const Camera camera;
  const Model model = BuildModel();
  const Mechanism mechanism(camera);
  const Renderer renderer(model, camera, kGrainSeed);

  std::vector<int> wanted;
  for (int i = first + 1; i < argc; ++i) {
    char* end = nullptr;
    const long k = std::strtol(argv[i], &end, 10);
    if (*end != '\0' || k < 0 || k >= kFrameCount) {
      std::fprintf(stderr, "no frame %s: frames run from 0 to %d\n", argv[i], kFrameCount - 1);
      return 2;
    }
    wanted.push_back(static_cast<int>(k));
  }
  if (wanted.empty()) {
    for (int k = 0; k < kFrameCount; ++k) wanted.push_back(k);
  }

  std::vector<FrameCost> costs(kFrameCount);
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex report;
  int done = 0;
  const int count = static_cast<int>(wanted.size());
  const auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      const int k = wanted[static_cast<std::size_t>(i)];
      std::vector<int> parts;
      const auto image =
          renderer.Render(mechanism.PosesAt(quillmont::LiftOf(k), quillmont::PositionOf(k)),
                          profile ? &parts : nullptr);
      const auto bytes = quillmont::tools::EncodeFrameJpeg(image);
      if (profile) {
        FrameCost& p = costs[static_cast<std::size_t>(k)];
        p.fileBytes = bytes.size();
        p.bytes = SharePartBytes(quillmont::tools::MeasureBlockBytes(bytes), parts, image.width);
        for (const int id : parts) ++p.pixels[static_cast<std::size_t>(id < 0 ? kPartCount : id)];
      }
      const std::string name = quillmont::FrameFileName(k);
      std::ofstream file(out / name, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      const std::scoped_lock lock(report);
      if (!file) {
        std::fprintf(stderr, "cannot write %s\n", (out / name).c_str());
        failed = true;
      }
      std::printf("[%2d/%d] %s  %zu bytes\n", ++done, count, name.c_str(), bytes.size());
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < kThreads; ++i) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  if (profile) PrintCosts(model, wanted, costs);
  return failed ? 1 : 0;
}
