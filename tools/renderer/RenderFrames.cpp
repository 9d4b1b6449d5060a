// Renders the 36 frames of the valve train at each density the viewer carries: the 512 x 384 set
// into OUTPUT_DIR/frame00.jpg .. frame35.jpg and the 1024 x 768 set into OUTPUT_DIR/2x/.
//
//   quillmont_render_frames [--profile] [--sizes-page FILE] [--scale S] OUTPUT_DIR [FRAME...]
//
// With frame numbers, renders only those, and with --scale only that density (handy while tuning
// the scene). Frame k shows lift setting k / 12 at cam position k % 12. Every core renders; each
// frame is reported as it is written. --profile then prints where each frame's bytes go: every
// 16 x 16 block's share of the scan, given to the parts it shows, and the bytes per thousand
// pixels of each part, which is what the finish and the shape of a part cost. --sizes-page writes
// those figures and each set's sizes per lift setting as a Markdown page.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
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
using quillmont::render::kPartCount;

struct FrameCost {
  std::size_t fileBytes = 0;
  quillmont::render::PartBytes bytes{};
  std::array<int, kPartCount + 1> pixels{};
};

// One density's set: where it goes and what each of its frames cost.
struct FrameSet {
  int scale = 1;
  std::filesystem::path folder;
  std::unique_ptr<quillmont::render::Camera> camera;
  std::unique_ptr<quillmont::render::Renderer> renderer;
  std::vector<FrameCost> costs = std::vector<FrameCost>(kFrameCount);
};

// The 1x set keeps the folder it always had; a denser one goes into a folder named for its scale.
std::filesystem::path SetFolder(const std::filesystem::path& out, int scale) {
  return scale == 1 ? out : out / (std::to_string(scale) + "x");
}

std::string PartName(const quillmont::render::Model& model, std::size_t k) {
  return k < kPartCount ? model[k].name : "background";
}

// The bytes-per-part table, one row per frame, then the sums and the cost per thousand pixels.
void PrintCosts(std::FILE* out, const quillmont::render::Model& model,
                const std::vector<int>& frames, const FrameSet& set) {
  std::fprintf(out, "frame    file");
  for (std::size_t k = 0; k <= kPartCount; ++k)
    std::fprintf(out, " %10.10s", PartName(model, k).c_str());
  std::fprintf(out, "\n");
  FrameCost sum;
  for (const int k : frames) {
    const FrameCost& p = set.costs[static_cast<std::size_t>(k)];
    std::fprintf(out, "%5d %7zu", k, p.fileBytes);
    for (std::size_t i = 0; i <= kPartCount; ++i) {
      std::fprintf(out, " %10.0f", p.bytes[i]);
      sum.bytes[i] += p.bytes[i];
      sum.pixels[i] += p.pixels[i];
    }
    sum.fileBytes += p.fileBytes;
    std::fprintf(out, "\n");
  }
  std::fprintf(out, "%5s %7zu", "all", sum.fileBytes);
  for (const double b : sum.bytes) std::fprintf(out, " %10.0f", b);
  std::fprintf(out, "\nbytes per 1000 px");
  for (std::size_t i = 0; i < sum.bytes.size(); ++i)
    std::fprintf(out, " %10.1f", sum.pixels[i] > 0 ? 1000 * sum.bytes[i] / sum.pixels[i] : 0.0);
  std::fprintf(out, "\n");
}

std::string Today() {
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date{day};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// The sizes page: every figure in it is measured here, from the files just written.
bool WriteSizesPage(const std::filesystem::path& path, const std::string& command,
                    const quillmont::render::Model& model, const std::vector<int>& frames,
                    const std::vector<FrameSet>& sets) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return false;
  std::fprintf(out,
               "# Frame sizes\n\nMeasured on %s by `%s`, which `scripts/render-frames` runs.\n",
               Today().c_str(), command.c_str());
  std::size_t all = 0;
  for (const FrameSet& set : sets) {
    const int width = quillmont::kFrameWidth * set.scale;
    const int height = quillmont::kFrameHeight * set.scale;
    std::fprintf(out, "\n## %dx: %d x %d, in %s\n\n", set.scale, width, height, set.folder.c_str());
    std::fprintf(out, "| lift setting | frames | smallest | largest | together |\n");
    std::fprintf(out, "|---|---|---:|---:|---:|\n");
    std::size_t total = 0;
    for (int lift = 0; lift < quillmont::kLiftSettings; ++lift) {
      std::size_t low = SIZE_MAX, high = 0, sum = 0;
      int count = 0;
      for (const int k : frames) {
        if (quillmont::LiftOf(k) != lift) continue;
        const std::size_t bytes = set.costs[static_cast<std::size_t>(k)].fileBytes;
        low = std::min(low, bytes);
        high = std::max(high, bytes);
        sum += bytes;
        ++count;
      }
      if (count == 0) continue;
      std::fprintf(out, "| %d | %d | %zu | %zu | %zu |\n", lift, count, low, high, sum);
      total += sum;
    }
    std::fprintf(out, "| all | %zu | | | %zu |\n", frames.size(), total);
    all += total;
    std::fprintf(
        out,
        "\nBytes per part: each 16 x 16 block's bytes shared by the parts' pixels in it.\n\n"
        "```\n");
    PrintCosts(out, model, frames, set);
    std::fprintf(out, "```\n");
  }
  std::fprintf(out, "\nAll sets together: %zu bytes.\n", all);
  return std::fclose(out) == 0;
}

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--profile] [--sizes-page FILE] [--scale S] OUTPUT_DIR [FRAME...]\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillmont::render;
  bool profile = false;
  std::filesystem::path sizesPage;
  int onlyScale = 0;
  int first = 1;
  for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
    if (std::strcmp(argv[first], "--profile") == 0) {
      profile = true;
    } else if (std::strcmp(argv[first], "--sizes-page") == 0 && first + 1 < argc) {
      sizesPage = argv[++first];
    } else if (std::strcmp(argv[first], "--scale") == 0 && first + 1 < argc) {
      onlyScale = std::atoi(argv[++first]);
      if (std::find(std::begin(quillmont::kFrameScales), std::end(quillmont::kFrameScales),
                    onlyScale) == std::end(quillmont::kFrameScales)) {
        std::fprintf(stderr, "no scale %s: the frames are drawn at 1 and 2\n", argv[first]);
        return 2;
      }
    } else {
      return Usage(argv[0]);
    }
  }
  if (first >= argc) return Usage(argv[0]);
  const bool measure = profile || !sizesPage.empty();
  const std::filesystem::path out = argv[first];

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

  // Posed through the 1x camera at every density, so both sets show the same poses.
  const Camera camera;
  const Model model = BuildModel();
  const Mechanism mechanism(camera);
  std::vector<FrameSet> sets;
  for (const int scale : quillmont::kFrameScales) {
    if (onlyScale != 0 && scale != onlyScale) continue;
    FrameSet set;
    set.scale = scale;
    set.folder = SetFolder(out, scale);
    set.camera = std::make_unique<Camera>(camera.Scaled(scale));
    set.renderer = std::make_unique<Renderer>(model, *set.camera, kGrainSeed);
    std::filesystem::create_directories(set.folder);
    sets.push_back(std::move(set));
  }

  // The densest frames first: they take longest, so the cores finish together.
  struct Job {
    FrameSet* set;
    int frame;
  };
  std::vector<Job> jobs;
  for (auto set = sets.rbegin(); set != sets.rend(); ++set) {
    for (const int k : wanted) jobs.push_back({&*set, k});
  }

  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex report;
  std::size_t done = 0;
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      FrameSet& set = *jobs[i].set;
      const int k = jobs[i].frame;
      std::vector<int> parts;
      const auto image =
          set.renderer->Render(mechanism.PosesAt(quillmont::LiftOf(k), quillmont::PositionOf(k)),
                               measure ? &parts : nullptr);
      const auto bytes = quillmont::tools::EncodeFrameJpeg(image);
      FrameCost& cost = set.costs[static_cast<std::size_t>(k)];
      cost.fileBytes = bytes.size();
      if (measure) {
        cost.bytes = SharePartBytes(quillmont::tools::MeasureBlockBytes(bytes), parts, image.width);
        for (const int id : parts)
          ++cost.pixels[static_cast<std::size_t>(id < 0 ? kPartCount : id)];
      }
      const std::filesystem::path path = set.folder / quillmont::FrameFileName(k);
      std::ofstream file(path, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      file.close();
      const std::scoped_lock lock(report);
      if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        failed = true;
      }
      std::printf("[%2zu/%zu] %s  %zu bytes\n", ++done, jobs.size(), path.c_str(), bytes.size());
      std::fflush(stdout);
    }
  };
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < cores; ++i) threads.emplace_back(work);
  for (auto& t : threads) t.join();

  if (profile) {
    for (const FrameSet& set : sets) {
      std::printf(
          "\n%dx bytes per part: each 16x16 block's bytes shared by the parts' pixels in it\n",
          set.scale);
      PrintCosts(stdout, model, wanted, set);
    }
  }
  if (!sizesPage.empty()) {
    std::string command = std::filesystem::path(argv[0]).filename().string();
    for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
    if (!WriteSizesPage(sizesPage, command, model, wanted, sets)) {
      std::fprintf(stderr, "cannot write %s\n", sizesPage.c_str());
      failed = true;
    }
  }
  return failed ? 1 : 0;
}
