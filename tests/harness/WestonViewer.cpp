/*
 * Runs the viewer as a Wayland client of a Weston compositor and watches it from outside. The
 * constructor polls weston's log for the viewer's last window geometry and title, and weston's
 * scene for a window owned by the viewer's pid, then measures the title bar and waits until a
 * frame shows. FollowWindow turns weston's placement into the client area's origin on the output,
 * and Grab, MovePointer and the clicks are all offset by that origin. Caption, WindowGeometry and
 * DeviceSize parse the log again on each call, so they follow the viewer's latest requests.
 */
#include "tests/harness/WestonViewer.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "frameformat/FlipBook.h"
#include "tests/harness/HarnessFailure.h"
#include "tests/harness/Programs.h"
#include "tests/harness/WindowPixels.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = 20s;
// Weston's output is an X window: reading it takes a millisecond, as on X11, and weston draws each
// new picture within a refresh of its own (60 Hz) after the viewer commits it.
constexpr auto kGrabInterval = 4ms;
// The remaining timings go to ViewerOnScreen in the order the constructor lists them.
constexpr Duration kChangeTimeout{3000};
constexpr Duration kStillTimeout{5000};
constexpr int kStillTicks = 2;
constexpr Duration kStillSlack{300};
constexpr Duration kShortestStill{500};

}  // namespace

// rfind makes a later resize win over an earlier geometry. sscanf reads from just past the prefix,
// so an entry ending "set_window_geometry(0, 0, 800, 640)" gives (800, 640). A geometry that does
// not start at (0, 0), or a cut-off entry, gives nullopt.
std::optional<std::pair<int, int>> LastWindowGeometry(const std::string& log) {
  constexpr std::string_view kRequest = ".set_window_geometry(0, 0, ";
  const std::size_t at = log.rfind(kRequest);
  if (at == std::string::npos) return std::nullopt;
  int width = 0;
  int height = 0;
  if (std::sscanf(log.c_str() + at + kRequest.size(), "%d, %d)", &width, &height) != 2) {
    return std::nullopt;
  }
  return std::make_pair(width, height);
}

// Takes the text between the last set_title(" and the next "), so set_title("Pic") gives Pic; with
// no closing "), the result is nullopt.
std::optional<std::string> LastTitle(const std::string& log) {
  constexpr std::string_view kRequest = ".set_title(\"";
  const std::size_t at = log.rfind(kRequest);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + kRequest.size();
  const std::size_t end = log.find("\")", from);
  if (end == std::string::npos) return std::nullopt;
  return log.substr(from, end - from);
}

// The viewer program is installed for weston's session user and started with weston's Wayland
// client environment plus `variables`.
WestonViewer::WestonViewer(Weston& compositor, const std::vector<std::string>& variables)
    : ViewerOnScreen(
          {kGrabInterval, kChangeTimeout, kStillTimeout, kStillTicks, kStillSlack, kShortestStill},
          1),
      compositor_(compositor),
      process_(std::vector<std::string>{compositor.Install(ViewerProgram())},
               WithVariables(compositor.Environment(Compositor::Client::kWayland), variables),
               compositor.sessionUser()) {
  // Polls every 20 ms until the log holds a geometry and a title, weston knows the window, and
  // that window shows a frame; throws after kStartTimeout.
  const auto deadline = Clock::now() + kStartTimeout;
  for (;;) {
    // Checked first so that an early exit reports the wait status and stderr instead of waiting
    // out the deadline.
    if (!process_.Running()) {
      throw HarnessFailure("the viewer ended (" + DescribeWaitStatus(*process_.WaitFor(0ms)) +
                           ") before showing a frame: " + process_.Stderr());
    }
    const std::string log = compositor_.Log();
    const std::optional<std::pair<int, int>> geometry = LastWindowGeometry(log);
    if (geometry && LastTitle(log) && compositor_.WindowOf(process_.pid())) {
      // The viewer draws its own title bar inside its geometry, so the bar is the geometry's
      // height less kFrameHeight: a height of 640 with a kFrameHeight of 600 gives 40.
      titleBarHeight_ = geometry->second - kFrameHeight;
      // Sets origin_, which the Grab inside FrameOnScreen needs.
      FollowWindow();
      if (const std::optional<int> frame = FrameOnScreen()) {
        SetFirstFrame(*frame);
        return;
      }
    }
    if (Clock::now() >= deadline) {
      // origin_ keeps its initial (-1, -1) until FollowWindow has run, so a negative x means the
      // window was never placed and no grab is tried.
      throw HarnessFailure("the viewer's window shows no frame" +
                           (origin_.x >= 0 ? ": " + catalog().Describe(Grab(), PointerInGrab())
                                           : std::string(" (not in weston's scene)")));
    }
    std::this_thread::sleep_for(20ms);
  }
}

WestonViewer::~WestonViewer() { process_.Stop(); }

// Throws rather than return nothing: with no window in the scene, it reports whether the viewer
// ended, with its status and stderr, or still runs.
Weston::Placement WestonViewer::Placement() {
  const std::optional<Weston::Placement> placement = compositor_.WindowOf(process_.pid());
  if (!placement) {
    const std::optional<int> status = process_.WaitFor(0ms);
    throw HarnessFailure("the viewer's window is not in weston's scene; the viewer " +
                         (status
                              ? "ended (" + DescribeWaitStatus(*status) + "): " + process_.Stderr()
                              : std::string("runs")));
  }
  return *placement;
}

void WestonViewer::FollowWindow() {
  const Point window = Placement().at;
  // The client area starts below the title bar that the viewer draws itself.
  origin_ = {window.x, window.y + titleBarHeight_};
  // A pointer resting where the window appeared is drawn over the picture too.
  const Point pointer = compositor_.server().PointerPosition();
  // The pointer's output position is turned into client coordinates.
  NotePointerAt(pointer.x - origin_.x, pointer.y - origin_.y);
}

RgbImage WestonViewer::Grab() {
  // VisibleArea is in client coordinates; shifting it by origin_ gives the box on weston's output
  // window, read through weston's X server.
  PixelBox box = VisibleArea();
  box.x += origin_.x;
  box.y += origin_.y;
  std::optional<RgbImage> grab =
      ReadWindowPixels(compositor_.server().display(), compositor_.output(), box);
  if (!grab) throw HarnessFailure("cannot read weston's output");
  return std::move(*grab);
}

void WestonViewer::MovePointer(int x, int y) {
  // x and y are client coordinates; xdotool is given output coordinates.
  compositor_.server().Xdotool(
      {"mousemove", std::to_string(origin_.x + x), std::to_string(origin_.y + y)});
  NotePointerAt(x, y);
}

void WestonViewer::Click() {
  WaitForClickSpacing();
  compositor_.server().Click();
  NoteClick();
}

void WestonViewer::DoubleClick() {
  WaitForClickSpacing();
  compositor_.server().DoubleClick();
  NoteClick();
}

// Empty before any set_title appears in the log.
std::string WestonViewer::Caption() { return LastTitle(compositor_.Log()).value_or(""); }

std::pair<int, int> WestonViewer::WindowGeometry() {
  // (0, 0) while the log holds no geometry yet.
  return LastWindowGeometry(compositor_.Log()).value_or(std::make_pair(0, 0));
}

std::pair<int, int> WestonViewer::DeviceSize() {
  const auto [width, height] = WindowGeometry();
  // Uses the title bar height measured at start, not one measured again now.
  return {width, height - titleBarHeight_};
}

}  // namespace quillmont::harness
