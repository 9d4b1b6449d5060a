#include "tests/e2e/support/ViewerTest.h"

#include <algorithm>

#include "tests/e2e/support/E2eFailure.h"

namespace quillmont::e2e {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStillTicks = 3;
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

Duration ViewerTest::MeasureTick() {
  int frame = viewer().WaitForChange(viewer().Frame());
  auto since = Clock::now();
  Duration longest{0};
  for (int i = 0; i < 2; ++i) {
    frame = viewer().WaitForChange(frame);
    const auto now = Clock::now();
    longest = std::max(longest, std::chrono::duration_cast<Duration>(now - since));
    since = now;
  }
  tick_ = longest;
  return longest;
}

Duration ViewerTest::StillFor(Duration tick) { return std::max(kShortestStill, kStillTicks * tick); }

int ViewerTest::StopAnimation() {
  MeasureTick();
  viewer().Keys({"asterisk"});
  return viewer().WaitUntilStill(StillFor(tick_));
}

}  // namespace quillmont::e2e
