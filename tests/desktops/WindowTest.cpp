// The window keeps its fixed size whatever the desktop is asked to do with it, and switching to
// another application and back keeps the viewer's state.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/harness/DesktopTest.h"
#include "tests/harness/FrameIndex.h"
#include "tests/harness/Limits.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Window : public DesktopTest {
 protected:
  std::string FixedShape() const {
    const double d = GetParam().density;
    return std::to_string(std::lround(kFrameWidth * d)) + "x" +
           std::to_string(std::lround(kFrameHeight * d));
  }
  // Waits until the window has held its fixed shape for a while; returns what it last was.
  std::string WaitForFixedShape() {
    const std::string fixed = FixedShape();
    const auto deadline = Clock::now() + kSettleWithin;
    auto since = Clock::now();
    std::string seen;
    for (;;) {
      std::string now = desktop().WindowShape(viewer());
      if (now != fixed || now != seen) since = Clock::now();
      seen = std::move(now);
      if (seen == fixed && Clock::now() - since >= kHoldsFor) return seen;
      if (Clock::now() >= deadline) return seen;
      std::this_thread::sleep_for(20ms);
    }
  }
};

TEST_P(Window, StaysAtItsFixedSize) {
  ASSERT_EQ(WaitForFixedShape(), FixedShape()) << "as it first showed";
  for (const Desktop::SizeRequest& request : desktop().SizeRequests(viewer())) {
    request.make();
    EXPECT_EQ(WaitForFixedShape(), FixedShape()) << "after " << request.name;
    // The frame is where it was in the window, and the animation runs on.
    viewer().FollowWindow();
    viewer().WaitForChange(viewer().Frame());
  }
}

TEST_P(Window, SwitchingAwayAndBackKeepsTheState) {
  const std::unique_ptr<Desktop::OtherApplication> other = desktop().OpenOtherApplication();
  // A desktop may give the new window the focus a while after it shows: let it have it first.
  other->Activate();
  desktop().ActivateViewer(viewer());
  viewer().Keys({"space"});
  ASSERT_TRUE(WaitForLift(1, 4 * tick_ + 1000ms)) << "space gave no lift 1";
  const int stopped = StopAnimation();
  ASSERT_EQ(LiftOf(stopped), 1);

  other->Activate();
  // Past Qt's merging of a focus loss and its return (100 ms) and a few pumps of the viewer.
  std::this_thread::sleep_for(StillFor() + 300ms);
  desktop().ActivateViewer(viewer());
  EXPECT_EQ(viewer().ChangeWithin(stopped, StillFor() + 300ms), std::nullopt)
      << "the viewer started again on its return";
  viewer().Keys({"asterisk"});
  EXPECT_EQ(viewer().WaitForChange(stopped), Moved(stopped, 1)) << "keys after the return";
}

INSTANTIATE_TEST_SUITE_P(, Window, ::testing::ValuesIn(kDesktops), RowName);

}  // namespace
}  // namespace quillmont::harness
