#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/FrameIndex.h"
#include "tests/harness/Viewer.h"
#include "tests/harness/WindowManagerRequests.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// 1,000 switches to another application's window and back, in rounds. Switches that follow each
// other within Qt's 100 ms deactivation delay reach the viewer as no change at all, so each round
// ends with one made after the viewer has taken its deactivation. None of them is an activation of
// the viewer's own: the animation stays as the user left it.
constexpr int kRounds = 5;
constexpr int kQuickCyclesPerRound = 200;

using FocusRoundTrips = DesktopTest;

TEST_P(FocusRoundTrips, LeaveTheAnimationAsTheUserLeftIt) {
  const Viewer& x11 = viewerAs<Viewer>();
  XServer& server = viewerAs<Viewer>().server();
  OtherWindow other(server.display());
  ActivateWindow(server, other.window());
  ActivateWindow(server, x11.window());
  viewer().Keys({"space"});
  ASSERT_TRUE(WaitForLift(1, 4 * MeasureTick() + 1000ms)) << "space gave no lift 1";
  int stopped = StopAnimation();
  const Duration still = StillFor();
  const auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kQuickCyclesPerRound; ++i) {
      ActivateWindow(server, other.window());
      ActivateWindow(server, x11.window());
    }
    ActivateWindow(server, other.window());
    std::this_thread::sleep_for(still + 200ms);  // the viewer takes the deactivation
    ActivateWindow(server, x11.window());
    EXPECT_EQ(viewer().ChangeWithin(stopped, still + 200ms), std::nullopt)
        << "round " << round << ": the animation moved off the frame it was stopped on";
    // The keys still arrive, and act on the state as it was: a step at lift 1.
    viewer().Keys({"asterisk"});
    const int stepped = viewer().WaitForChange(stopped);
    EXPECT_EQ(stepped, Moved(stopped, 1)) << "round " << round;
    stopped = stepped;
  }
  RecordProperty("round_trips", kRounds * (kQuickCyclesPerRound + 1));
  RecordProperty(
      "round_trips_ms",
      static_cast<int>(std::chrono::duration_cast<Duration>(Clock::now() - start).count()));
}

INSTANTIATE_TEST_SUITE_P(, FocusRoundTrips, ::testing::ValuesIn(RowsNamed(kDesktops, {"openbox"})),
                         RowName);

}  // namespace
}  // namespace quillmont::harness
