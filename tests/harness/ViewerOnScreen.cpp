#include "tests/harness/ViewerOnScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <thread>

#include "animation/Pace.h"
#include "app/window/PictureUnits.h"
#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kIdentifyTimeout = 3s;
// Qt pairs two clicks into a double click within 400 ms by default.
constexpr auto kClickSpacing = 700ms;
constexpr int kLastInnerRow = 381;
// The pointer's image around its hot spot, with room to spare: 24 pixels is the usual size, and a
// compositor's own pointer (weston's) 48.
constexpr int kPointerReach = 56;
constexpr int kPointerHotSpotSlack = 12;
// A stand-still check reads at least this many times over its interval, evenly enough.
constexpr int kReadsPerStill = 3;
// How much longer than its interval a stand-still check may take, reading again after gaps.
constexpr int kStarvedFactor = 4;
// Ticks timed for one measure, of which the median counts.
constexpr int kTickSamples = 3;
constexpr int kLastInnerColumn = 507;

}  // namespace

// Decoding the frames takes a while; done before the viewer starts, it cannot make the first
// grabs late.
ViewerOnScreen::ViewerOnScreen(Timing timing, double density)
    : timing_(timing), catalog_(&FrameCatalog::AtDensity(density)) {}

PixelBox ViewerOnScreen::VisibleArea() const {
  const double d = density();
  return {static_cast<int>(std::lround(kFrameLeft * d)),
          static_cast<int>(std::lround(kFrameTop * d)), catalog_->visibleWidth(),
          catalog_->visibleHeight()};
}

Point ViewerOnScreen::OnScreen(int x, int y) {
  const Point origin = ClientOrigin();
  const double scale = ScreenPixelsPerPixel();
  return {origin.x + static_cast<int>(std::lround(x * scale)),
          origin.y + static_cast<int>(std::lround(y * scale))};
}

Duration ViewerOnScreen::StillFor(Duration tick) const {
  return std::max(timing_.shortestStill, timing_.stillTicks * tick + timing_.stillSlack);
}

void ViewerOnScreen::NotePointerAt(int x, int y) {
  // In the grab's device pixels: the pointer's image grows with the output's scale.
  const double d = density();
  pointer_ = PixelBox{static_cast<int>((x - kFrameLeft - kPointerHotSpotSlack) * d),
                      static_cast<int>((y - kFrameTop - kPointerHotSpotSlack) * d),
                      static_cast<int>(kPointerReach * d), static_cast<int>(kPointerReach * d)};
}

void ViewerOnScreen::PauseBetweenGrabs() const {
  if (timing_.grabInterval > Duration::zero()) std::this_thread::sleep_for(timing_.grabInterval);
}

void ViewerOnScreen::WaitForClickSpacing() const {
  const auto wait = lastClick_ + kClickSpacing - Clock::now();
  if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

std::optional<int> ViewerOnScreen::FrameOnScreen() {
  const std::optional<int> frame = catalog().Identify(Grab(), lastSeen_, PointerInGrab());
  if (frame) lastSeen_ = frame;
  return frame;
}

int ViewerOnScreen::Frame() {
  const auto deadline = Clock::now() + kIdentifyTimeout;
  for (;;) {
    const RgbImage grab = Grab();
    if (const std::optional<int> frame = catalog().Identify(grab, lastSeen_, PointerInGrab())) {
      lastSeen_ = frame;
      return *frame;
    }
    if (Clock::now() >= deadline) {
      throw HarnessFailure("the window shows none of the 36 frames at (2, 2): " +
                           catalog().Describe(grab, PointerInGrab()));
    }
    PauseBetweenGrabs();
  }
}

int ViewerOnScreen::WaitForChange(int from, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const RgbImage grab = Grab();
    const std::optional<int> frame = catalog().Identify(grab, lastSeen_, PointerInGrab());
    if (frame) lastSeen_ = frame;
    if (frame && *frame != from) return *frame;
    if (Clock::now() >= deadline) {
      throw HarnessFailure("frame " + std::to_string(from) + " did not change within " +
                           std::to_string(timeout.count()) + " ms" +
                           (frame ? std::string()
                                  : "; the window shows none of the frames: " +
                                        catalog().Describe(grab, PointerInGrab())));
    }
    PauseBetweenGrabs();
  }
}

std::vector<int> ViewerOnScreen::NextFrames(int from, int count) {
  std::vector<int> frames;
  for (int i = 0; i < count; ++i) {
    from = WaitForChange(from);
    frames.push_back(from);
  }
  return frames;
}

std::optional<int> ViewerOnScreen::ChangeWithin(int frame, Duration still) {
  // It proves that it looked: reads no further apart than a share of `still`, the last one after
  // it ended. A longer gap (the test driver not scheduled) starts the interval again from the read
  // that ended it, so a starved driver looks longer rather than passing without having looked.
  const auto start = Clock::now();
  auto from = start;
  auto last = from;
  auto quickest = Clock::duration::max();
  for (;;) {
    const auto before = Clock::now();
    const std::optional<int> now = FrameOnScreen();
    const auto at = Clock::now();
    if (now && *now != frame) return now;
    quickest = std::min(quickest, at - before);
    still = StretchedForReads(still, quickest);
    if (at - last > MaxReadGap(still)) from = at;
    last = at;
    if (at - from >= still) return std::nullopt;
    if (at >= start + kStarvedFactor * still + timing_.still)
      throw StarvedFor("a still picture", still);
    PauseBetweenGrabs();
  }
}

Duration ViewerOnScreen::StretchedForReads(Duration still, Clock::duration read) {
  return std::max(still, std::chrono::ceil<Duration>(2 * kReadsPerStill * read));
}

Duration ViewerOnScreen::MaxReadGap(Duration still) {
  return std::max(Duration(1), still / kReadsPerStill);
}

HarnessFailure ViewerOnScreen::StarvedFor(const std::string& what, Duration still) const {
  return HarnessFailure("the test driver could not look at " + what + " for " +
                        std::to_string(still.count()) + " ms with reads at most " +
                        std::to_string(MaxReadGap(still).count()) +
                        " ms apart: the machine starved it, which says nothing of the viewer");
}

int ViewerOnScreen::WaitUntilStill(Duration still, Duration timeout) {
  const auto start = Clock::now();
  const Duration asked = still;
  int frame = Frame();
  auto since = Clock::now();
  auto last = since;
  auto quickest = Clock::duration::max();
  for (;;) {
    const auto before = Clock::now();
    const std::optional<int> now = FrameOnScreen();
    const auto at = Clock::now();
    quickest = std::min(quickest, at - before);
    still = StretchedForReads(still, quickest);
    // A change, or a gap in the reads long enough to hide one, starts the interval again.
    if ((now && *now != frame) || at - last > MaxReadGap(still)) since = at;
    if (now) frame = *now;
    last = at;
    if (at - since >= still) return frame;
    // Slow reads stretch the interval, and the time allowed with it.
    const Duration allowed = timeout + kStarvedFactor * (still - asked);
    if (at - start >= allowed) {
      throw HarnessFailure("the animation did not stand still for " +
                           std::to_string(still.count()) + " ms within " +
                           std::to_string(allowed.count()) + " ms");
    }
    PauseBetweenGrabs();
  }
}

int ViewerOnScreen::CountChanges(Duration over) {
  const auto until = Clock::now() + over;
  int frame = Frame();
  int changes = 0;
  while (Clock::now() < until) {
    const std::optional<int> now = FrameOnScreen();
    if (now && *now != frame) {
      frame = *now;
      ++changes;
    }
    PauseBetweenGrabs();
  }
  return changes;
}

Duration ViewerOnScreen::MeasureTick(int settle, Duration patience) {
  int frame = Frame();
  for (int i = 0; i < settle; ++i) frame = WaitForChange(frame, patience);
  std::array<Duration, kTickSamples> ticks{};
  auto since = Clock::now();
  for (Duration& tick : ticks) {
    frame = WaitForChange(frame, patience);
    const auto now = Clock::now();
    tick = std::chrono::duration_cast<Duration>(now - since);
    since = now;
  }
  std::ranges::sort(ticks);
  return ticks[kTickSamples / 2];
}

void ViewerOnScreen::SetPace(double delayCount) {
  // Along the bottom visible row Y is largest, so the column can be chosen finely.
  const double y = kLastInnerRow * kUnitsPerPixelY;
  const double x = delayCount / (static_cast<double>(kSpeedFactor) * y);
  const long column = std::lround(x / kUnitsPerPixelX);
  if (column < 0 || column > kLastInnerColumn) {
    throw HarnessFailure("no pointer position gives DelayCount " + std::to_string(delayCount));
  }
  MovePointer(kFrameLeft + static_cast<int>(column), kFrameTop + kLastInnerRow);
}

}  // namespace quillmont::harness
