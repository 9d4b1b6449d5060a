#include "tests/harness/ViewerTest.h"

#include <algorithm>

#include "tests/harness/FrameIndex.h"
#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

namespace {

using Clock = std::chrono::steady_clock;

// A running animation changes the picture once per tick, so two ticks without a change mean it
// stands; the slack covers a tick stretched by a busy moment after it was timed.
constexpr int kStillTicks = 2;
constexpr Duration kStillSlack{200};
constexpr Duration kShortestStill{400};

}  // namespace

std::unique_ptr<XServer> ViewerTest::server_;

void ViewerTest::StartServer(WindowManager windowManager, Preference preference) {
  server_ = std::make_unique<XServer>(windowManager, preference);
}

void ViewerTest::SetUp() {
  if (!server_) throw HarnessFailure("the suite's X server did not start");
  RestartViewer();
}

void ViewerTest::RestartViewer(PointerAtStart pointer) {
  viewer_.reset();
  if (pointer == PointerAtStart::kLeftWhereItIs) {
    viewer_.emplace(*server_);
    return;
  }
  // The pointer waits in the screen's corner, off the window, so no move reaches the viewer and
  // the pace stays the start value until a test moves it.
  server_->ParkPointer();
  viewer_.emplace(*server_);
}

Duration ViewerTest::StillFor(Duration tick) {
  return std::max(kShortestStill, kStillTicks * tick + kStillSlack);
}

int ViewerTest::StopAnimation() {
  MeasureTick();
  viewer().Keys({"asterisk"});
  return viewer().WaitUntilStill(StillFor(tick_));
}

std::optional<int> ViewerTest::WaitForLift(int lift, Duration within) {
  const auto deadline = Clock::now() + within;
  int frame = viewer().Frame();
  while (LiftOf(frame) != lift) {
    const auto left = std::chrono::duration_cast<Duration>(deadline - Clock::now());
    if (left <= Duration::zero()) return std::nullopt;
    const std::optional<int> next = viewer().ChangeWithin(frame, left);
    if (!next) return std::nullopt;
    frame = *next;
  }
  return frame;
}

}  // namespace quillmont::harness
