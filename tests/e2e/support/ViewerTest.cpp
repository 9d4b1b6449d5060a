#include "tests/e2e/support/ViewerTest.h"

#include <algorithm>

#include "tests/e2e/support/E2eFailure.h"

namespace quillmont::e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A running animation changes the picture once per tick, so two ticks without a change mean it
// stands; the slack covers a tick stretched by a busy moment after it was timed.
constexpr int kStillTicks = 2;
constexpr Duration kStillSlack{200};
constexpr Duration kShortestStill{400};

}  // namespace

std::unique_ptr<XServer> ViewerTest::server_;

void ViewerTest::StartServer(XServer::WindowManager windowManager) {
  server_ = std::make_unique<XServer>(windowManager);
}

void ViewerTest::SetUp() {
  if (!server_) throw E2eFailure("the suite's X server did not start");
  // The pointer waits in the screen's corner, off the window, so no move reaches the viewer and
  // the pace stays the start value until a test moves it.
  server_->Xdotool({"mousemove", "1023", "767"});
  viewer_.emplace(*server_);
}

Duration ViewerTest::MeasureTick(int settle) {
  int frame = viewer().Frame();
  for (int i = 0; i < settle; ++i) frame = viewer().WaitForChange(frame);
  const auto since = Clock::now();
  viewer().WaitForChange(frame);
  tick_ = std::chrono::duration_cast<Duration>(Clock::now() - since);
  return tick_;
}

Duration ViewerTest::StillFor(Duration tick) {
  return std::max(kShortestStill, kStillTicks * tick + kStillSlack);
}

int ViewerTest::StopAnimation() {
  MeasureTick();
  viewer().Keys({"asterisk"});
  return viewer().WaitUntilStill(StillFor(tick_));
}

}  // namespace quillmont::e2e
