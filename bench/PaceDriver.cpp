// The pace from outside, launch after launch: spawns the viewer under the current X display,
// finds its window and times the frames on screen (a patch of them read back and told apart by the
// harness from the embedded frames), at the start pace and then with the pointer at the
// picture's centre.
//
//   quillmont_pace_driver <launches> <viewer>
//
// Prints one line per launch and then key=value lines for scripts/bench: the slowest and the
// fastest launch at each pace, in ticks a second.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/PaceTargets.h"
#include "frameformat/FlipBook.h"
#include "frameformat/RgbImage.h"
#include "tests/harness/ChildProcess.h"
#include "tests/harness/CreatedWindows.h"
#include "tests/harness/FrameCatalog.h"
#include "tests/harness/GivenDisplay.h"
#include "tests/harness/WindowPixels.h"

namespace quillmont {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// A patch around the cam, which turns on every step: any two frames one step apart differ in
// thousands of its pixels. Reading only it keeps the driver's own load on the X server small.
// In frame pixels; the picture starts at client pixel (2, 2).
constexpr harness::PixelBox kPatch{.x = 380, .y = 140, .width = 128, .height = 160};
constexpr auto kPollInterval = std::chrono::milliseconds(1);
constexpr auto kMeasureFor = std::chrono::seconds(3);
constexpr auto kTimeout = std::chrono::seconds(15);
// Changes let pass before timing: the loop's first ticks, or the tick under way when the pace
// changes.
constexpr int kSettleChanges = 2;
// After the viewer ends, the window manager and the X server get time to forget it before the next.
constexpr auto kQuietAfterEnd = std::chrono::milliseconds(300);
// As before the harness started them: nothing between the spawn and the program.
constexpr harness::ChildOptions kSpawnedItself{.endWithParent = false};

// Seconds a tick from when each tick was first seen: the slope of a least-squares line through
// them, which one late sighting (the driver waiting for a core) barely moves.
double SecondsPerTick(const std::vector<std::pair<int, double>>& sightings) {
  double n = 0, sumK = 0, sumT = 0, sumKK = 0, sumKT = 0;
  for (const auto& [tick, seconds] : sightings) {
    n += 1;
    sumK += tick;
    sumT += seconds;
    sumKK += static_cast<double>(tick) * tick;
    sumKT += tick * seconds;
  }
  const double denominator = n * sumKK - sumK * sumK;
  return denominator > 0 ? (n * sumKT - sumK * sumT) / denominator : 0;
}

class PaceTimer {
 public:
  explicit PaceTimer(const harness::GivenDisplay& given)
      : display_(given.display()),
        frames_(harness::FrameCatalog::Embedded()),
        environment_(given.ClientEnvironment()),
        windows_(given.display()) {}

  struct Launch {
    double startPace = 0;  // ticks a second; 0 if none was measured
    double centrePace = 0;
  };

  Launch Run(const std::string& program) {
    // The pointer waits off the window: its first position on the picture would set the pace.
    const Screen* screen = DefaultScreenOfDisplay(display_);
    XTestFakeMotionEvent(display_, -1, screen->width - 1, screen->height - 1, CurrentTime);
    windows_.Forget();  // windows of earlier launches
    harness::ChildProcess viewer({program}, environment_, kSpawnedItself);
    Launch launch;
    if (const Window window = FindWindow(); window != 0) {
      launch.startPace = TicksPerSecond(window);
      int x = 0;
      int y = 0;
      Window child = 0;
      XTranslateCoordinates(display_, window, DefaultRootWindow(display_), kCentreClientX,
                            kCentreClientY, &x, &y, &child);
      XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
      XFlush(display_);
      launch.centrePace = TicksPerSecond(window);
    }
    if (launch.startPace <= 0 || launch.centrePace <= 0)
      std::fprintf(stderr, "%s said: %s\n", program.c_str(), viewer.Stderr().c_str());
    viewer.Kill();
    std::this_thread::sleep_for(kQuietAfterEnd);
    return launch;
  }

 private:
  // The program's top-level window, the first created at the frame's size (before the window
  // manager frames it); 0 if none comes.
  Window FindWindow() {
    const auto deadline = Clock::now() + kTimeout;
    while (Clock::now() < deadline) {
      if (const Window window = windows_.NextOfSize(kFrameWidth, kFrameHeight); window != 0)
        return window;
      std::this_thread::sleep_for(kPollInterval);
    }
    return 0;
  }

  // The frame on screen, or -1 while the window cannot be read or shows none of the frames.
  int FrameOnScreen(Window window, int likely) {
    const std::optional<RgbImage> seen = harness::ReadWindowPixels(
        display_, window,
        {.x = 2 + kPatch.x, .y = 2 + kPatch.y, .width = kPatch.width, .height = kPatch.height});
    if (!seen) return -1;
    return frames_.IdentifyPatch(*seen, kPatch, likely).value_or(-1);
  }

  // Lets kSettleChanges frames pass, then notes for kMeasureFor when each new frame is first seen;
  // the cam positions it moved on tell how many ticks lie between two sightings, even if the
  // driver missed a frame. The run goes forward, one position a tick.
  double TicksPerSecond(Window window) {
    int shown = FrameOnScreen(window, -1);
    std::vector<std::pair<int, double>> sightings;  // tick, seconds
    const auto deadline = Clock::now() + kTimeout;
    Clock::time_point begin{};
    Clock::time_point measureUntil = Clock::time_point::max();
    int settled = 0;
    int tick = 0;
    while (Clock::now() < std::min(deadline, measureUntil)) {
      std::this_thread::sleep_for(kPollInterval);
      const int now = FrameOnScreen(window, shown);
      if (now < 0 || now == shown) continue;
      const int steps = ((now - shown) % kCamPositions + kCamPositions) % kCamPositions;
      shown = now;
      if (settled < kSettleChanges) {
        if (++settled == kSettleChanges) {
          begin = Clock::now();
          measureUntil = begin + kMeasureFor;
          sightings.emplace_back(0, 0.0);
        }
        continue;
      }
      tick += steps;
      sightings.emplace_back(tick, Seconds(Clock::now() - begin).count());
    }
    if (sightings.size() < 3) return 0;
    const double seconds = SecondsPerTick(sightings);
    return seconds > 0 ? 1 / seconds : 0;
  }

  Display* display_;
  const harness::FrameCatalog& frames_;
  std::vector<std::string> environment_;
  harness::CreatedWindows windows_;
};

int Measure(int launches, const std::string& viewerProgram) {
  const harness::GivenDisplay given;
  PaceTimer timer(given);
  std::vector<double> start;
  std::vector<double> centre;
  for (int launch = 0; launch < launches; ++launch) {
    const PaceTimer::Launch paces = timer.Run(viewerProgram);
    std::printf("launch %d: start pace %.3f ticks/s, pointer at the centre %.3f ticks/s\n",
                launch + 1, paces.startPace, paces.centrePace);
    std::fflush(stdout);
    if (paces.startPace <= 0 || paces.centrePace <= 0) {
      std::fprintf(stderr, "pace driver: the picture did not change as expected\n");
      return 1;
    }
    start.push_back(paces.startPace);
    centre.push_back(paces.centrePace);
  }
  const auto [startMin, startMax] = std::minmax_element(start.begin(), start.end());
  const auto [centreMin, centreMax] = std::minmax_element(centre.begin(), centre.end());
  std::printf("pace_start_min=%.3f\npace_start_max=%.3f\n", *startMin, *startMax);
  std::printf("pace_centre_min=%.3f\npace_centre_max=%.3f\n", *centreMin, *centreMax);
  return 0;
}

}  // namespace
}  // namespace quillmont

int main(int argc, char** argv) {
  using namespace quillmont;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <launches> <viewer>\n", argv[0]);
    return 2;
  }
  const int launches = std::atoi(argv[1]);
  try {
    return Measure(launches, argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "pace driver: %s\n", error.what());
    return 2;
  }
}
