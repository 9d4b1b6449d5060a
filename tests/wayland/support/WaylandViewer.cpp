/*
 * Runs the viewer under the test's sway and follows its window through sway's tree. The
 * constructor starts the process and polls until the window is found and shows a frame. FindWindow
 * finds the node by the process's pid and records where the client area lies on the output. Grab,
 * MovePointer and the clicks all work from those coordinates, so they depend on FindWindow having
 * found the window. Input is sent as swaymsg seat commands, and closing targets the window by pid.
 */
#include "tests/wayland/support/WaylandViewer.h"

#include <cmath>
#include <thread>

#include "tests/e2e/support/E2eFailure.h"

namespace quillmont::e2e {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = 30s;
// The pointer's image (24 pixels, the usual size) around its hot spot, with room to spare.
constexpr int kPointerReach = 40;
constexpr int kPointerHotSpotSlack = 8;

// The node of the window whose client has `pid`, searched through tiled and floating nodes.
const Json* FindByPid(const Json& node, double pid) {
  if (node["pid"].kind() == Json::Kind::kNumber && node["pid"].number() == pid &&
      node["window_rect"].kind() == Json::Kind::kObject) {
    return &node;
  }
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const Json& child : node[children].items()) {
      if (const Json* found = FindByPid(child, pid)) return found;
    }
  }
  return nullptr;
}

// Formats a coordinate pair as sway's seat commands take it, "x y".
std::string Sway(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

WaylandViewer::WaylandViewer(Compositor& compositor, Compositor::Client client)
    : ViewerOnScreen({Duration::zero(), kChangeTimeout, kStillTimeout}),
      compositor_(compositor),
      process_(std::vector<std::string>{compositor.Install(QUILLMONT_WAYLAND_VIEWER)},
               compositor.Environment(client), compositor.sessionUser()) {
  // Each round, every 20 ms, ends in one of three ways: the process has ended, the window shows a
  // frame, or the deadline has passed.
  const auto deadline = Clock::now() + kStartTimeout;
  for (;;) {
    if (!process_.Running()) {
      throw E2eFailure("the viewer ended (" + DescribeWaitStatus(*process_.WaitFor(0ms)) +
                       ") before showing a frame: " + process_.Stderr());
    }
    FindWindow();
    // A contentX_ of -1 is FindWindow's mark that the pid is not yet in the tree.
    if (contentX_ >= 0) {
      if (const std::optional<int> frame = FrameOnScreen()) {
        SetFirstFrame(*frame);
        return;
      }
    }
    if (Clock::now() >= deadline) {
      throw E2eFailure("the viewer's window shows no frame" +
                       (contentX_ >= 0 ? ": " + FrameCatalog::Embedded().Describe(Grab(), pointer_)
                                       : std::string(" (not in sway's tree)")));
    }
    std::this_thread::sleep_for(20ms);
  }
}

void WaylandViewer::FindWindow() {
  // The mark is reset before each search, so a window that has left the tree reads as not found.
  contentX_ = -1;
  const Json tree = compositor_.Tree();
  const Json* node = FindByPid(tree, process_.pid());
  if (node == nullptr) return;
  // window_rect is relative to the node's rect: a rect x of 0 and a window_rect x of 2 put the
  // client area at x 2 on the output.
  contentX_ =
      static_cast<int>((*node)["rect"]["x"].number() + (*node)["window_rect"]["x"].number());
  contentY_ =
      static_cast<int>((*node)["rect"]["y"].number() + (*node)["window_rect"]["y"].number());
}

// Returns a copy taken from a fresh tree, and throws when the window is absent.
Json WaylandViewer::Node() const {
  const Json tree = compositor_.Tree();
  const Json* node = FindByPid(tree, process_.pid());
  if (node == nullptr) throw E2eFailure("the viewer's window is not in sway's tree");
  return *node;
}

RgbImage WaylandViewer::Grab() {
  // Captures only the visible frame, offset from the client area's corner by the frame's inner
  // corner.
  return compositor_.Screenshot(contentX_ + kFrameLeft, contentY_ + kFrameTop,
                                FrameCatalog::kVisibleWidth, FrameCatalog::kVisibleHeight);
}

void WaylandViewer::MovePointer(int x, int y) {
  // The client point is turned into output coordinates here, because sway warps the cursor there
  // directly.
  compositor_.Swaymsg({"seat - cursor set " + Sway(contentX_ + x, contentY_ + y)});
  // The box is in picture coordinates, starts kPointerHotSpotSlack pixels up and left of the hot
  // spot, and spans kPointerReach each way. Describe gets it when a frame cannot be read.
  pointer_ = PixelBox{x - kFrameLeft - kPointerHotSpotSlack, y - kFrameTop - kPointerHotSpotSlack,
                      kPointerReach, kPointerReach};
}

void WaylandViewer::Click() {
  // The spacing wait comes before the press and NoteClick after it, in that order.
  WaitForClickSpacing();
  compositor_.Swaymsg({"seat - cursor press button1, seat - cursor release button1"});
  NoteClick();
}

void WaylandViewer::DoubleClick() {
  WaitForClickSpacing();
  // Both press and release pairs go in one comma-separated command, so sway runs them back to back
  // in a single message.
  compositor_.Swaymsg(
      {"seat - cursor press button1, seat - cursor release button1, "
       "seat - cursor press button1, seat - cursor release button1"});
  NoteClick();
}

void WaylandViewer::RequestClose() {
  // sway's criteria pick the window of this pid; kill asks that window to close.
  compositor_.Swaymsg({"[pid=" + std::to_string(process_.pid()) + "] kill"});
}

}  // namespace quillmont::e2e
