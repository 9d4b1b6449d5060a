// What a screen reader hears of the real viewer: read through libatspi, as screen readers read
// it, on an accessibility bus of the test's own, with the viewer on X11 (Xvfb, openbox) and
// natively on Wayland (sway). The description read must say the frame the picture shows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frameformat/FlipBook.h"
#include "tests/accessibility/support/AccessibilityBus.h"
#include "tests/accessibility/support/AtspiClient.h"
#include "tests/harness/Compositor.h"
#include "tests/harness/FrameIndex.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Limits.h"
#include "tests/harness/Viewer.h"
#include "tests/harness/WaylandViewer.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kJoinTimeout = 20s;  // start-up, then the bridge's registration
constexpr auto kHearTimeout = 5s;   // an announcement on its way through the registry
constexpr auto kStill = 2500ms;     // a few ticks at that pace without a change
constexpr int kReadLooks = 20;

// --- the display-specific part: where the viewer runs, as whom, and how keys reach it ---

class Display {
 public:
  virtual ~Display() = default;
  // Starts the viewer with `variables` added to its environment; returns once it shows a frame.
  virtual ViewerOnScreen& StartViewer(const std::vector<std::string>& variables) = 0;
  virtual pid_t viewerPid() = 0;
  virtual void Keys(const std::vector<std::string>& keysyms) = 0;
};

// Xvfb with openbox.
class X11Display final : public Display {
 public:
  ViewerOnScreen& StartViewer(const std::vector<std::string>& variables) override {
    viewer_.emplace(server_, variables);
    return *viewer_;
  }
  pid_t viewerPid() override { return viewer_->process().pid(); }
  void Keys(const std::vector<std::string>& keysyms) override { viewer_->Keys(keysyms); }

 private:
  XServer server_{WindowManager::kOpenbox};
  std::optional<Viewer> viewer_;
};

// The viewer natively on the test's sway.
class SwayDisplay final : public Display {
 public:
  SwayDisplay() { sway_.ParkPointer(); }
  ViewerOnScreen& StartViewer(const std::vector<std::string>& variables) override {
    viewer_.emplace(sway_, Compositor::Client::kWayland, variables);
    return *viewer_;
  }
  pid_t viewerPid() override { return viewer_->process().pid(); }
  void Keys(const std::vector<std::string>& keysyms) override { sway_.Keys(keysyms); }

 private:
  Sway sway_;
  std::optional<WaylandViewer> viewer_;
};

// --- what a screen reader hears, the same on every display ---

std::string Described(int frame, const std::string& motion) {
  return "Lift setting " + std::to_string(LiftOf(frame) + 1) + " of 3, cam position " +
         std::to_string(PositionOf(frame) + 1) + " of 12, " + motion;
}

struct DisplayCase {
  const char* name;
  std::unique_ptr<Display> (*make)();
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

const DisplayCase kDisplays[] = {
    {"X11", [] { return std::unique_ptr<Display>(std::make_unique<X11Display>()); }},
    {"Wayland", [] { return std::unique_ptr<Display>(std::make_unique<SwayDisplay>()); }},
};

class ScreenReader : public testing::TestWithParam<DisplayCase> {
 public:
  // One bus and one screen reader for the suite: libatspi, through libdbus, keeps the first
  // session bus it reaches for the life of the process.
  static void SetUpTestSuite() {
    bus_.emplace();
    reader_.emplace(bus_->sessionAddress());
  }
  static void TearDownTestSuite() {
    reader_.reset();
    bus_.reset();
  }

 protected:
  void SetUp() override {
    if (!reader_) throw HarnessFailure("the suite's accessibility bus did not start");
    display_ = GetParam().make();
    screen_ = &display_->StartViewer(bus_->ViewerVariables());
    reader_->DescriptionsHeard();  // of viewers before this one
  }

  // The description read must say a frame on screen while it was read: the one before or the one
  // after. The viewer answers at the end of a tick, just before the next frame shows, so a running
  // picture often moves on once during a read; a read over more than that is tried again.
  void ExpectDescriptionSaysTheFrameOnScreen(const std::string& motion, int step) {
    for (int look = 1; look <= kReadLooks; ++look) {
      const int before = screen_->Frame();
      const std::string description = reader_->PictureDescription();
      const int after = screen_->Frame();
      if (after != before && after != Moved(before, step)) continue;
      EXPECT_TRUE(description == Described(before, motion) ||
                  description == Described(after, motion))
          << description << "\n  read between frames " << before << " and " << after;
      return;
    }
    ADD_FAILURE() << "the picture moved on more than a frame over each of " << kReadLooks
                  << " reads";
  }

  // Waits until a screen reader has heard the picture's description change to one that `wanted`
  // takes.
  void ExpectHeard(const std::function<bool(const std::string&)>& wanted) {
    const auto deadline = Clock::now() + kHearTimeout;
    std::vector<std::string> all;
    while (Clock::now() < deadline) {
      for (std::string& heard : reader_->DescriptionsHeard()) {
        if (wanted(heard)) return;
        all.push_back(std::move(heard));
      }
      std::this_thread::sleep_for(20ms);
    }
    std::string said;
    for (const std::string& heard : all) said += "\n  " + heard;
    ADD_FAILURE() << "never heard the change; heard:" << (said.empty() ? " nothing" : said);
  }

  static std::optional<AccessibilityBus> bus_;
  static std::optional<AtspiClient> reader_;
  std::unique_ptr<Display> display_;
  ViewerOnScreen* screen_ = nullptr;
};

std::optional<AccessibilityBus> ScreenReader::bus_;
std::optional<AtspiClient> ScreenReader::reader_;

TEST_P(ScreenReader, FindsAFrameNamedByTheCaptionHoldingTheAnimation) {
  const ViewerFacts viewer = reader_->Viewer(display_->viewerPid(), kJoinTimeout);
  EXPECT_EQ(viewer.window.role, "frame");
  EXPECT_EQ(viewer.window.name, kCaption);
  EXPECT_EQ(viewer.windowChildren, 1);
  EXPECT_EQ(viewer.picture.role, "animation");
  EXPECT_EQ(viewer.picture.name, "Valve train");
  EXPECT_TRUE(viewer.picture.description.starts_with("Lift setting 1 of 3, cam position "))
      << viewer.picture.description;
}

// After each key the description says the frame on screen and how it moves, and a screen reader
// heard of the change.
TEST_P(ScreenReader, HearsEachKeysFrame) {
  reader_->Viewer(display_->viewerPid(), kJoinTimeout);
  screen_->SetPace(kSlowPace);
  struct Step {
    const char* key;
    int positions;  // the frame on screen moves so many cam positions
    int lifts;      // and lift settings
    bool stops;     // then stands
  };
  // "*" in the start run steps once and stops wherever the run was; then a step forward, the next
  // lift setting, a step back, and a run forward, which moves two positions on its first tick.
  const Step steps[] = {{"asterisk", 0, 0, true},
                        {"asterisk", 1, 0, true},
                        {"space", 0, 1, true},
                        {"slash", -1, 0, true},
                        {"plus", 2, 0, false}};
  int frame = -1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    display_->Keys({step.key});
    // Until the tick that carries the key out, the description rightly tells the frame before.
    if (frame >= 0) {
      EXPECT_EQ(screen_->WaitForChange(frame), Moved(frame, step.positions, step.lifts));
    }
    if (step.stops) {
      frame = screen_->WaitUntilStill(kStill);
      ExpectDescriptionSaysTheFrameOnScreen("stopped", 0);
      ExpectHeard([&](const std::string& heard) { return heard == Described(frame, "stopped"); });
    } else {
      ExpectDescriptionSaysTheFrameOnScreen("running forward", 1);
      ExpectHeard([](const std::string& heard) { return heard.ends_with(", running forward"); });
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenReader, testing::ValuesIn(kDisplays),
                         [](const testing::TestParamInfo<DisplayCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace quillmont::harness
