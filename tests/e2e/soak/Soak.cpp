// Long runs of the real viewer under a private Xvfb, for scripts/soak; never part of ctest.
//   quillmont_soak ticks [COUNT]               COUNT ticks at DelayCount 0 (default 1,000,000),
//                                               resident memory sampled as they pass
//   quillmont_soak sanitized PROGRAM [SECONDS]  drives a sanitizer build of the viewer for a while
//                                               (default 20 s), ends it with ESC, reports findings
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/FakeInput.h"
#include "tests/harness/FrameIndex.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Viewer.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Client pixel (2, 2) is the picture box's inner top-left corner: X = Y = 0, DelayCount 0.
constexpr Point kZeroPace{2, 2};
constexpr long kSampleEvery = 50'000;  // ticks between memory samples
constexpr long kWarmUp = 100'000;      // ticks left out of the slope

struct Sample {
  long ticks;
  double seconds;
  long residentKiB;
};

// Least-squares slope of resident memory over ticks, in KiB per 100,000 ticks.
double Slope(const std::vector<Sample>& samples) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Sample& s : samples) {
    if (s.ticks < kWarmUp) continue;
    const double x = static_cast<double>(s.ticks) / 100'000.0;
    const double y = static_cast<double>(s.residentKiB);
    n += 1;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double d = n * sxx - sx * sx;
  return n < 2 || d == 0 ? NAN : (n * sxy - sx * sy) / d;
}

// Counts ticks from grabs of the running picture: at DelayCount 0 the forward run moves one cam
// position a tick, far faster than a grab, so each grab sees the phase some ticks on. The advance
// is known modulo 12; the time since the last grab, over the tick time measured so far, tells how
// many whole turns to add, so a grab that comes late does not lose a turn.
int RunTicks(long target) {
  XServer server(WindowManager::kOpenbox);
  Viewer viewer(server);
  viewer.MovePointer(kZeroPace.x, kZeroPace.y);
  int frame = viewer.WaitForChange(viewer.Frame());
  frame = viewer.WaitForChange(frame);
  if (LiftOf(frame) != 0) throw HarnessFailure("the run is not at lift setting 0");

  // A first tick time from a short burst of grabs, taking each advance at face value.
  const auto start = Clock::now();
  auto last = start;
  int phase = PositionOf(frame);
  long ticks = 0;
  double tickSeconds = 0;
  {
    long burstTicks = 0;
    const auto burstStart = Clock::now();
    for (int i = 0; i < 200; ++i) {
      const std::optional<int> now = viewer.FrameOnScreen();
      if (!now) continue;
      burstTicks += (PositionOf(*now) - phase + kCamPositions) % kCamPositions;
      phase = PositionOf(*now);
    }
    last = Clock::now();
    ticks = burstTicks;
    tickSeconds =
        Seconds(last - burstStart).count() / static_cast<double>(std::max(1L, burstTicks));
  }

  std::vector<Sample> samples = {{ticks, Seconds(last - start).count(), viewer.ResidentKiB()}};
  long nextSample = kSampleEvery;
  long grabs = 0;
  long turnsAdded = 0;
  std::printf("%10s %10s %12s %10s\n", "ticks", "seconds", "resident KiB", "tick us");
  std::printf("%10ld %10.1f %12ld %10.1f\n", ticks, samples.back().seconds,
              samples.back().residentKiB, tickSeconds * 1e6);
  std::fflush(stdout);
  while (ticks < target) {
    const std::optional<int> now = viewer.FrameOnScreen();
    const auto at = Clock::now();
    if (!now) continue;  // a grab caught a frame half drawn
    if (LiftOf(*now) != 0) throw HarnessFailure("the run left lift setting 0");
    ++grabs;
    const long seen = (PositionOf(*now) - phase + kCamPositions) % kCamPositions;
    const double expected = Seconds(at - last).count() / tickSeconds;
    const long turns =
        std::max(0L, std::lround((expected - static_cast<double>(seen)) / kCamPositions));
    const long advance = seen + turns * kCamPositions;
    turnsAdded += turns;
    // Short gaps with no turn added are counted exactly; they keep the tick time current.
    if (turns == 0 && advance > 0) {
      tickSeconds +=
          0.01 * (Seconds(at - last).count() / static_cast<double>(advance) - tickSeconds);
    }
    ticks += advance;
    phase = PositionOf(*now);
    last = at;
    if (ticks >= nextSample) {
      samples.push_back({ticks, Seconds(at - start).count(), viewer.ResidentKiB()});
      std::printf("%10ld %10.1f %12ld %10.1f\n", ticks, samples.back().seconds,
                  samples.back().residentKiB, tickSeconds * 1e6);
      std::fflush(stdout);
      nextSample += kSampleEvery;
    }
    std::this_thread::sleep_for(500us);  // leaves the processors to the viewer and the server
  }
  const double total = Seconds(last - start).count();
  std::printf(
      "\n%ld ticks in %.1f s (%.1f us a tick), %ld grabs, %ld whole turns added for late "
      "grabs\n",
      ticks, total, 1e6 * total / static_cast<double>(ticks), grabs, turnsAdded);
  std::printf(
      "resident memory: %ld KiB at the start, %ld KiB at the end; slope from %ld ticks on: "
      "%+.1f KiB per 100,000 ticks\n",
      samples.front().residentKiB, samples.back().residentKiB, kWarmUp, Slope(samples));
  viewer.Keys({"Escape"});
  const std::optional<int> status = viewer.WaitForExit(5000ms);
  std::printf("ended with ESC: %s\n",
              status ? DescribeWaitStatus(*status).c_str() : "still running after 5 s");
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 ? 0 : 1;
}

// Every input the viewer takes, then a stretch of fast ticks, then ESC.
int RunSanitized(const std::string& program, int seconds) {
  XServer server(WindowManager::kOpenbox);
  Viewer viewer(server, program);
  FakeInput input(server.display());
  viewer.Keys({"plus", "space", "minus", "space", "asterisk", "slash", "a", "Tab"});
  viewer.MovePointer(200, 200);
  viewer.Click();  // mode 1
  std::vector<Point> scrub;
  for (int i = 0; i < 1000; ++i) scrub.push_back({200, 100 + i % 200});
  input.Moves(viewer.window(), scrub);
  viewer.Click();  // mode 0
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back(i % 2 == 0 ? "asterisk" : "slash");
  input.Keys(keys);
  viewer.MovePointer(kZeroPace.x, kZeroPace.y);
  viewer.Keys({"plus"});
  const int changes = viewer.CountChanges(std::chrono::seconds(seconds));
  viewer.Keys({"Escape"});
  // The leak check runs as the program ends and takes a while under the sanitizers.
  const std::optional<int> status = viewer.WaitForExit(60'000ms);
  const std::string errors = viewer.process().Stderr();
  std::printf("frame changes seen over %d s: %d\n", seconds, changes);
  std::printf("ended with ESC: %s\n",
              status ? DescribeWaitStatus(*status).c_str() : "still running after 60 s");
  std::printf("stderr:\n%s", errors.c_str());
  const bool findings = errors.find("ERROR: AddressSanitizer") != std::string::npos ||
                        errors.find("ERROR: LeakSanitizer") != std::string::npos ||
                        errors.find("runtime error:") != std::string::npos;
  std::printf("%s\n", findings ? "sanitizer findings: see above" : "no sanitizer findings");
  return !findings && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0 ? 0 : 1;
}

}  // namespace
}  // namespace quillmont::harness

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "ticks") {
      return quillmont::harness::RunTicks(argc > 2 ? std::atol(argv[2]) : 1'000'000);
    }
    if (mode == "sanitized" && argc > 2) {
      return quillmont::harness::RunSanitized(argv[2], argc > 3 ? std::atoi(argv[3]) : 20);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quillmont_soak: %s\n", error.what());
    return 1;
  }
  std::fprintf(
      stderr, "usage: quillmont_soak ticks [COUNT] | quillmont_soak sanitized PROGRAM [SECONDS]\n");
  return 2;
}
