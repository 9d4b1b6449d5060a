#include "tests/harness/WaylandViewer.h"
#include "tests/harness/Programs.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = 30s;
// A screenshot takes about a tick at the start pace: a stand-still check takes a few ticks and a
// few screenshots.
constexpr int kStillTicks = 3;
constexpr Duration kStillSlack{300};
constexpr Duration kShortestStill{700};

}  // namespace

WaylandViewer::WaylandViewer(Sway& compositor, Compositor::Client client,
                             const std::vector<std::string>& variables)
    : ViewerOnScreen({Duration::zero(), kChangeTimeout, kStillTimeout, kStillTicks, kStillSlack,
                      kShortestStill},
                     compositor.scale()),
      compositor_(compositor),
      process_(std::vector<std::string>{compositor.Install(ViewerProgram())},
               WithVariables(compositor.Environment(client), variables), compositor.sessionUser()) {
  const auto deadline = Clock::now() + kStartTimeout;
  for (;;) {
    if (!process_.Running()) {
      throw HarnessFailure("the viewer ended (" + DescribeWaitStatus(*process_.WaitFor(0ms)) +
                           ") before showing a frame: " + process_.Stderr());
    }
    FindWindow();
    if (contentX_ >= 0) {
      if (const std::optional<int> frame = FrameOnScreen()) {
        SetFirstFrame(*frame);
        return;
      }
    }
    if (Clock::now() >= deadline) {
      throw HarnessFailure("the viewer's window shows no frame" +
                           (contentX_ >= 0 ? ": " + catalog().Describe(Grab(), PointerInGrab())
                                           : std::string(" (not in sway's tree)")));
    }
    std::this_thread::sleep_for(20ms);
  }
}

void WaylandViewer::FindWindow() {
  contentX_ = -1;
  const std::optional<nlohmann::json> node = compositor_.WindowNode(process_.pid());
  if (!node) return;
  // Where sway gives the window more room than its fixed size (a resize of its floating
  // container), it centres the window's surface in that room.
  const nlohmann::json& rect = (*node)["rect"];
  const nlohmann::json& room = (*node)["window_rect"];
  const nlohmann::json& surface = (*node)["geometry"];
  contentX_ = rect["x"].get<int>() + room["x"].get<int>() +
              (room["width"].get<int>() - surface["width"].get<int>()) / 2;
  contentY_ = rect["y"].get<int>() + room["y"].get<int>() +
              (room["height"].get<int>() - surface["height"].get<int>()) / 2;
  // A pointer resting where the window appeared is drawn over the picture too.
  if (const std::optional<Point> cursor = compositor_.cursor())
    NotePointerAt(cursor->x - contentX_, cursor->y - contentY_);
}

void WaylandViewer::FollowWindow() {
  FindWindow();
  if (contentX_ < 0) throw HarnessFailure("the viewer's window is not in sway's tree");
}

nlohmann::json WaylandViewer::Node() const {
  std::optional<nlohmann::json> node = compositor_.WindowNode(process_.pid());
  if (!node) throw HarnessFailure("the viewer's window is not in sway's tree");
  return *std::move(node);
}

RgbImage WaylandViewer::Grab() {
  // The region in the layout's pixels; the screenshot comes at the output's scale.
  return compositor_.Screenshot(contentX_ + kFrameLeft, contentY_ + kFrameTop,
                                FrameCatalog::kVisibleWidth, FrameCatalog::kVisibleHeight);
}

std::pair<int, int> WaylandViewer::DeviceSize() {
  // The surface's own size, not the room sway gives it.
  const nlohmann::json rect = Node()["geometry"];
  const double d = density();
  return {static_cast<int>(std::lround(rect.value("width", 0) * d)),
          static_cast<int>(std::lround(rect.value("height", 0) * d))};
}

void WaylandViewer::MovePointer(int x, int y) {
  compositor_.MoveCursor({contentX_ + x, contentY_ + y});
  NotePointerAt(x, y);
}

void WaylandViewer::Click() {
  WaitForClickSpacing();
  compositor_.Swaymsg({"seat - cursor press button1, seat - cursor release button1"});
  NoteClick();
}

void WaylandViewer::DoubleClick() {
  WaitForClickSpacing();
  compositor_.Swaymsg(
      {"seat - cursor press button1, seat - cursor release button1, "
       "seat - cursor press button1, seat - cursor release button1"});
  NoteClick();
}

void WaylandViewer::RequestClose() {
  compositor_.Swaymsg({Sway::WindowOf(process_.pid()) + "kill"});
}

}  // namespace quillmont::harness
