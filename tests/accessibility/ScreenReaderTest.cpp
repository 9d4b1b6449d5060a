// What a screen reader hears of the real viewer: read through libatspi, as screen readers read
// it, on an accessibility bus of the test's own, with the viewer on X11 (Xvfb, openbox) and
// natively on Wayland (sway). The description read must say the frame the picture shows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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
#include "tests/harness/Programs.h"
#include "tests/harness/ScratchDirectory.h"
#include "tests/harness/Viewer.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kJoinTimeout = 20s;       // start-up, then the bridge's registration
constexpr auto kHearTimeout = 5s;        // an announcement on its way through the registry
constexpr double kSlowPace = 6'000'000;  // about 0.6 s a tick: several grabs see each frame
constexpr auto kStill = 2500ms;          // a few ticks at that pace without a change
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

// Xvfb with openbox. Today's Viewer starts a program in the server's environment, so the
// variables come through a launcher that sets them and becomes the viewer.
class X11Display final : public Display {
 public:
  ViewerOnScreen& StartViewer(const std::vector<std::string>& variables) override {
    const std::filesystem::path launcher = scratch_.path() / "quillmont";
    std::ofstream script(launcher);
    script << "#!/bin/sh\nexec env";
    for (const std::string& variable : variables) script << " '" << variable << "'";
    script << " '" << ViewerProgram() << "'\n";
    script.close();
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    viewer_.emplace(server_, launcher.string());
    return *viewer_;
  }
  pid_t viewerPid() override { return viewer_->process().pid(); }
  void Keys(const std::vector<std::string>& keysyms) override { viewer_->Keys(keysyms); }

 private:
  XServer server_{WindowManager::kOpenbox};
  ScratchDirectory scratch_;
  std::optional<Viewer> viewer_;
};

// The viewer natively on the test's sway, started with the variables, found in sway's tree by its
// pid and watched through screenshots.
class SwayViewer final : public ViewerOnScreen {
 public:
  SwayViewer(Compositor& sway, const std::vector<std::string>& variables)
      : ViewerOnScreen({Duration::zero(), 4000ms, 8000ms}),
        sway_(sway),
        process_({sway.Install(ViewerProgram())}, Environment(sway, variables),
                 sway.sessionUser()) {
    const auto deadline = Clock::now() + kJoinTimeout;
    for (;;) {
      const bool found = FindWindow();
      if (found) {
        if (const std::optional<int> frame = FrameOnScreen()) {
          SetFirstFrame(*frame);
          return;
        }
      }
      if (!process_.Running()) throw HarnessFailure("the viewer ended: " + process_.Stderr());
      if (Clock::now() >= deadline) {
        throw HarnessFailure(found ? "the viewer's window shows no frame: " +
                                         FrameCatalog::Embedded().Describe(Grab(), pointer_)
                                   : std::string("the viewer's window is not in sway's tree"));
      }
      std::this_thread::sleep_for(20ms);
    }
  }
  ~SwayViewer() override { process_.Stop(); }

  pid_t pid() const { return process_.pid(); }
  RgbImage Grab() override {
    return sway_.Screenshot(x_ + kFrameLeft, y_ + kFrameTop, FrameCatalog::kVisibleWidth,
                            FrameCatalog::kVisibleHeight);
  }
  void MovePointer(int x, int y) override {
    sway_.Swaymsg({"seat - cursor set " + std::to_string(x_ + x) + " " + std::to_string(y_ + y)});
    pointer_ = PixelBox{x - kFrameLeft - 8, y - kFrameTop - 8, 40, 40};  // its image, with room
  }

 private:
  static std::vector<std::string> Environment(const Compositor& sway,
                                              const std::vector<std::string>& variables) {
    std::vector<std::string> environment = sway.Environment(Compositor::Client::kWayland);
    std::erase_if(environment,
                  [](const std::string& v) { return v.starts_with("DBUS_SESSION_BUS_ADDRESS="); });
    environment.insert(environment.end(), variables.begin(), variables.end());
    return environment;
  }
  std::optional<PixelBox> PointerInGrab() const override { return pointer_; }
  bool FindWindow() {
    const std::optional<nlohmann::json> node = sway_.WindowNode(process_.pid());
    if (!node) return false;
    x_ = (*node)["rect"]["x"].get<int>() + (*node)["window_rect"]["x"].get<int>();
    y_ = (*node)["rect"]["y"].get<int>() + (*node)["window_rect"]["y"].get<int>();
    return true;
  }

  Compositor& sway_;
  ChildProcess process_;
  int x_ = 0;
  int y_ = 0;
  std::optional<PixelBox> pointer_;
};

class SwayDisplay final : public Display {
 public:
  SwayDisplay() { sway_.Swaymsg({"seat - cursor set 1023 767"}); }  // off the window
  ViewerOnScreen& StartViewer(const std::vector<std::string>& variables) override {
    viewer_.emplace(sway_, variables);
    return *viewer_;
  }
  pid_t viewerPid() override { return viewer_->pid(); }
  void Keys(const std::vector<std::string>& keysyms) override { sway_.Keys(keysyms); }

 private:
  Compositor sway_{Compositor::Kind::kSway};
  std::optional<SwayViewer> viewer_;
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
