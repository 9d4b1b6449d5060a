#include <gtest/gtest.h>
// After GoogleTest, whose internal None the Xlib macro would replace.
#include <X11/Xutil.h>

#include <chrono>
#include <optional>
#include <thread>

#include "tests/e2e/support/E2eFailure.h"
#include "tests/e2e/support/FrameIndex.h"
#include "tests/e2e/support/ProcessStatus.h"
#include "tests/e2e/support/ViewerTest.h"

namespace quillmont::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A plain window of the test's own, away from the viewer's, for the window manager to activate
// in the viewer's place.
class OtherWindow {
 public:
  explicit OtherWindow(Display* display) : display_(display) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 700, 500, 200, 150, 0, 0,
                                  WhitePixel(display_, DefaultScreen(display_)));
    XSizeHints hints{};
    hints.flags = USPosition;  // keeps it off the viewer, whose grabs must stay unobscured
    hints.x = 700;
    hints.y = 500;
    XSetWMNormalHints(display_, window_, &hints);
    XStoreName(display_, window_, "other");
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  ~OtherWindow() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
  Window window() const { return window_; }

 private:
  Display* display_;
  Window window_ = None;
};

// Asks the window manager to activate `window`, as a task bar does, and waits until it has the
// input focus.
void Activate(const XServer& server, Window window) {
  Display* display = server.display();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: honoured without focus-stealing checks
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  if (server.WaitForInputFocus(window) != window) {
    throw E2eFailure("the window manager did not activate a window");
  }
}

// 1,000 activations of another window and back, in rounds. Activations that follow each other
// within Qt's 100 ms deactivation delay reach the viewer as no change at all, so each round ends
// with one activation made after the viewer has taken its deactivation, which the viewer must
// see: it repeats the start-up, which puts the lift back to 0 (set to 1 before the round).
constexpr int kRounds = 5;
constexpr int kQuickCyclesPerRound = 200;

constexpr int kTimedTicks = 5;

struct Tick {
  Duration wall;
  double cpuMs;  // the viewer's processor time per tick
};

class LaterActivations : public ViewerTest {
 protected:
  // The mean tick over `kTimedTicks` frame changes, each of which must be one position forward.
  Tick MeanForwardTick() {
    const pid_t pid = viewer().process().pid();
    int frame = viewer().WaitForChange(viewer().Frame());
    const auto since = Clock::now();
    const std::optional<ProcessStatus> start = ReadProcessStatus(pid);
    for (int i = 0; i < kTimedTicks; ++i) {
      const int next = viewer().WaitForChange(frame);
      EXPECT_EQ(next, Moved(frame, 1)) << "after frame " << frame;
      frame = next;
    }
    const std::optional<ProcessStatus> end = ReadProcessStatus(pid);
    if (!start || !end) throw E2eFailure("the viewer ended");
    return {std::chrono::duration_cast<Duration>(Clock::now() - since) / kTimedTicks,
            1000 * (end->cpuSeconds - start->cpuSeconds) / kTimedTicks};
  }
};

TEST_F(LaterActivations, RepeatTheStartUpButNeverStartASecondLoop) {
  Display* display = server().display();
  OtherWindow other(display);
  Activate(server(), viewer().window());  // the window manager gives a new window the focus
  const Tick before = MeanForwardTick();
  const Duration patience = 4 * before.wall + 1000ms;
  int seen = 0;
  const auto start = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    viewer().Keys({"space"});
    ASSERT_TRUE(WaitForLift(1, patience)) << "round " << round << ": space gave no lift 1";
    for (int i = 0; i < kQuickCyclesPerRound; ++i) {
      Activate(server(), other.window());
      Activate(server(), viewer().window());
    }
    Activate(server(), other.window());
    // Two pumps: one takes the focus loss, a later one past the delay the deactivation.
    std::this_thread::sleep_for(3 * before.wall + 200ms);
    Activate(server(), viewer().window());
    if (WaitForLift(0, patience)) ++seen;
  }
  const auto took = std::chrono::duration_cast<Duration>(Clock::now() - start);
  EXPECT_EQ(seen, kRounds) << "activations that put the lift back to 0";

  // The run goes on one position forward per tick (checked while timing). A nested second loop
  // would look the same from outside, which the scripted-window unit test rules out; the tick
  // figures are recorded, not judged, since a shared machine swings them either way.
  // The last activation may reach the viewer a tick after an earlier one reset the lift; its
  // start-up shows frame 0 again, so the timing waits until it has passed.
  std::this_thread::sleep_for(3 * before.wall + 500ms);
  const Tick after = MeanForwardTick();
  RecordProperty("activation_cycles", kRounds * (kQuickCyclesPerRound + 1));
  RecordProperty("cycles_ms", static_cast<int>(took.count()));
  RecordProperty("tick_before_ms", static_cast<int>(before.wall.count()));
  RecordProperty("tick_after_ms", static_cast<int>(after.wall.count()));
  RecordProperty("cpu_tick_before_ms", static_cast<int>(before.cpuMs));
  RecordProperty("cpu_tick_after_ms", static_cast<int>(after.cpuMs));
}

}  // namespace
}  // namespace quillmont::e2e
