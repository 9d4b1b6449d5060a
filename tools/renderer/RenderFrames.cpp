// Renders the 36 frames of the valve train into OUTPUT_DIR/frame00.jpg .. frame35.jpg.
//
//   quillmont_render_frames OUTPUT_DIR [FRAME...]
//
// With frame numbers, renders only those (handy while tuning the scene).
// Frame k shows lift setting k / 12 at cam position k % 12. Both cores render; each frame is
// reported as it is written.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/jpeg/JpegFile.h"
#include "tools/renderer/Camera.h"
#include "tools/renderer/Mechanism.h"
#include "tools/renderer/Model.h"
#include "tools/renderer/Renderer.h"

namespace {

constexpr int kFrameCount = quillmont::render::kLiftSettings * quillmont::render::kCamPositions;
constexpr unsigned kThreads = 2;  // the machine's two cores

}  // namespace

int main(int argc, char** argv) {
  using namespace quillmont::render;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [FRAME...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);

  const Camera camera;
  const Model model = BuildModel();
  const Mechanism mechanism(camera);
  const Renderer renderer(model, camera, kGrainSeed);

  std::vector<int> wanted;
  for (int i = 2; i < argc; ++i) {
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

  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex report;
  int done = 0;
  const int count = static_cast<int>(wanted.size());
  const auto work = [&] {
    for (int i = next++; i < count; i = next++) {
      const int k = wanted[static_cast<std::size_t>(i)];
      const auto image = renderer.Render(mechanism.Pose(k / kCamPositions, k % kCamPositions));
      const auto bytes = quillmont::tools::EncodeFrameJpeg(image);
      char name[32];
      std::snprintf(name, sizeof name, "frame%02d.jpg", k);
      std::ofstream file(out / name, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      const std::scoped_lock lock(report);
      if (!file) {
        std::fprintf(stderr, "cannot write %s\n", (out / name).c_str());
        failed = true;
      }
      std::printf("[%2d/%d] %s  %zu bytes\n", ++done, count, name, bytes.size());
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < kThreads; ++i) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  return failed ? 1 : 0;
}
