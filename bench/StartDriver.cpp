// Start-up from outside: spawns a program under the current X display and times it from the spawn
// until one of the 36 frames is on screen in its window, read back and told by the harness. The
// viewer and the bare one-frame program take turns, so the machine's load falls on both alike. At a
// scale of 2 both run with QT_SCALE_FACTOR=2: their windows are twice the frame's size in device
// pixels and show the 2x frames.
//
//   quillmont_start_driver <runs> <scale: 1 or 2> <viewer> <bare>
//
// Prints one line per run and then the medians as key=value lines for scripts/bench.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "frameformat/FlipBook.h"
#include "frameformat/RgbImage.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/CreatedWindows.h"
#include "tests/harness/FrameCatalog.h"
#include "tests/harness/GivenDisplay.h"
#include "tests/harness/WindowPixels.h"

namespace quillmont {
namespace {

// A patch on the cam's end face, in logical pixels: it stands still in every frame and is neither
// black (the background, and what an unpainted window shows here) nor the picture box's button
// face. At a scale its place is scaled and its size kept: any few device pixels there tell a frame.
constexpr int kPatchX = 476;
constexpr int kPatchY = 204;
constexpr int kPatchSize = 12;
constexpr auto kPollInterval = std::chrono::microseconds(500);
constexpr auto kTimeout = std::chrono::seconds(10);
// After a program ends, the window manager and the X server get time to forget it before the next.
constexpr auto kQuietAfterEnd = std::chrono::milliseconds(300);
// As before the harness started them: nothing between the spawn and the program.
constexpr harness::ChildOptions kSpawnedItself{.endWithParent = false};

using Clock = std::chrono::steady_clock;

// The patch, in the device pixels of the picture's visible part, at a scale.
harness::PixelBox PatchAt(int scale) {
  return {.x = kPatchX * scale, .y = kPatchY * scale, .width = kPatchSize, .height = kPatchSize};
}

// The processor time a thread has run, from its schedstat file.
double CpuMs(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return 0;
  unsigned long long runNs = 0;
  const int read = std::fscanf(file, "%llu", &runNs);
  std::fclose(file);
  return read == 1 ? static_cast<double>(runNs) / 1e6 : 0;
}

double MainThreadCpuMs(pid_t pid) { return CpuMs("/proc/" + std::to_string(pid) + "/schedstat"); }

// All its threads together: the main thread and what runs beside it (Qt's event thread, the
// frames' decoding), which competes with it and with the display server for the processors.
double ProcessCpuMs(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    total += CpuMs((task.path() / "schedstat").string());
  }
  return total;
}

class StartTimer {
 public:
  StartTimer(const harness::GivenDisplay& given, int scale)
      : display_(given.display()),
        scale_(scale),
        frames_(harness::FrameCatalog::AtDensity(scale)),
        patch_(PatchAt(scale)),
        environment_(given.ClientEnvironment()),
        windows_(given.display()) {
    // An unpainted window shows black there: it must not pass for a frame.
    if (frames_.IdentifyPatch(RgbImage(patch_.width, patch_.height), patch_))
      throw std::runtime_error("a black patch passes for a frame; the patch tells nothing");
  }

  struct Start {
    // From the spawn to a frame on screen with its top-left at (offset, offset) of the window's
    // client area, in logical pixels; negative if none came.
    double ms = -1;
    // The processor time that the program's main thread had used by the time its frame showed:
    // what the program itself costs, apart from how long it waited for a core on a busy machine.
    double cpuMs = 0;
    double processCpuMs = 0;  // all its threads
  };
  Start Run(const std::string& program, int offset) {
    windows_.Forget();  // windows of earlier runs
    const auto start = Clock::now();
    // Spawned itself, as timed; the session around the driver ends it should the driver die.
    harness::ChildProcess child({program}, environment_, kSpawnedItself);
    const pid_t pid = child.pid();
    Window window = 0;
    Start took;
    while (Clock::now() - start < kTimeout) {
      // The program's top-level window is created at the frame's size times the scale, before
      // the window manager frames it; the newest such window is the one read.
      while (const Window created =
                 windows_.NextOfSize(kFrameWidth * scale_, kFrameHeight * scale_)) {
        window = created;
      }
      if (window != 0 && ShowsAFrame(window, offset)) {
        took.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        took.cpuMs = MainThreadCpuMs(pid);
        took.processCpuMs = ProcessCpuMs(pid);
        break;
      }
      std::this_thread::sleep_for(kPollInterval);
    }
    if (took.ms < 0) std::fprintf(stderr, "%s said: %s\n", program.c_str(), child.Stderr().c_str());
    child.Kill();
    std::this_thread::sleep_for(kQuietAfterEnd);
    return took;
  }

 private:
  bool ShowsAFrame(Window window, int offset) {
    harness::PixelBox box = patch_;
    box.x += offset * scale_;
    box.y += offset * scale_;
    const std::optional<RgbImage> seen = harness::ReadWindowPixels(display_, window, box);
    return seen && frames_.IdentifyPatch(*seen, patch_).has_value();
  }

  Display* display_;
  int scale_;
  const harness::FrameCatalog& frames_;
  harness::PixelBox patch_;
  // The programs started inherit QT_SCALE_FACTOR from it.
  std::vector<std::string> environment_;
  harness::CreatedWindows windows_;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

int Measure(int runs, int scale, const std::string& viewerProgram, const std::string& bareProgram) {
  const harness::GivenDisplay given;
  StartTimer timer(given, scale);
  constexpr int kViewerOffset = 2;  // the picture box's sunken border
  constexpr int kBareOffset = 0;

  std::vector<double> viewer;
  std::vector<double> bare;
  std::vector<double> ratios;
  std::vector<double> viewerCpu;
  std::vector<double> bareCpu;
  std::vector<double> viewerProcessCpu;
  std::vector<double> bareProcessCpu;
  for (int run = 0; run < runs; ++run) {
    const StartTimer::Start viewerStart = timer.Run(viewerProgram, kViewerOffset);
    const StartTimer::Start bareStart = timer.Run(bareProgram, kBareOffset);
    const double v = viewerStart.ms;
    const double b = bareStart.ms;
    viewerCpu.push_back(viewerStart.cpuMs);
    bareCpu.push_back(bareStart.cpuMs);
    viewerProcessCpu.push_back(viewerStart.processCpuMs);
    bareProcessCpu.push_back(bareStart.processCpuMs);
    std::printf(
        "run %2d: viewer %7.1f ms (cpu: main thread %5.1f ms, all %5.1f ms), bare %7.1f ms (%5.1f "
        "ms, %5.1f ms)\n",
        run + 1, v, viewerCpu.back(), viewerProcessCpu.back(), b, bareCpu.back(),
        bareProcessCpu.back());
    std::fflush(stdout);
    if (v < 0 || b < 0) {
      std::fprintf(stderr, "start driver: no frame came within the time limit\n");
      return 1;
    }
    viewer.push_back(v);
    bare.push_back(b);
    ratios.push_back(v / b);
  }
  std::printf("start_viewer_ms=%.1f\nstart_bare_ms=%.1f\nstart_ratio_in_turns=%.3f\n",
              Median(viewer), Median(bare), Median(ratios));
  std::printf("start_viewer_cpu_ms=%.1f\nstart_bare_cpu_ms=%.1f\n", Median(viewerCpu),
              Median(bareCpu));
  std::printf("start_viewer_process_cpu_ms=%.1f\nstart_bare_process_cpu_ms=%.1f\n",
              Median(viewerProcessCpu), Median(bareProcessCpu));
  return 0;
}

}  // namespace
}  // namespace quillmont

int main(int argc, char** argv) {
  using namespace quillmont;
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s <runs> <scale: 1 or 2> <viewer> <bare>\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const int scale = std::atoi(argv[2]);
  if (scale != 1 && scale != 2) {
    std::fprintf(stderr, "start driver: the frames come at a scale of 1 or 2, not %s\n", argv[2]);
    return 2;
  }
  // The programs started inherit it.
  setenv("QT_SCALE_FACTOR", argv[2], 1);
  try {
    return Measure(runs, scale, argv[3], argv[4]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "start driver: %s\n", error.what());
    return 2;
  }
}
