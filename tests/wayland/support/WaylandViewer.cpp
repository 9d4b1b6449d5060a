#include "tests/wayland/support/WaylandViewer.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string_view>
#include <thread>

#include "tests/e2e/support/E2eFailure.h"

namespace quillmont::e2e {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = 30s;
constexpr auto kIdentifyTimeout = 3s;
constexpr int kFrameLeft = 2;  // the picture box's sunken border
constexpr int kFrameTop = 2;
// Qt pairs two clicks into a double click within 400 ms by default; single clicks stay further
// apart.
constexpr auto kClickSpacing = 700ms;
// Picture1's units: 128/127 across and 96/191 down per pixel; DelayCount = X x 70 x Y in mode 0.
constexpr double kUnitsPerPixelX = 128.0 / 127.0;
constexpr double kUnitsPerPixelY = 96.0 / 191.0;
constexpr double kSpeedFactor = 70.0;
constexpr int kLastInnerRow = 381;
constexpr int kLastInnerColumn = 507;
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

std::string Sway(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

WaylandViewer::WaylandViewer(Compositor& compositor, Compositor::Client client)
    : compositor_(compositor),
      process_((FrameCatalog::Embedded(),
                std::vector<std::string>{compositor.Install(QUILLMONT_WAYLAND_VIEWER)}),
               compositor.Environment(client), compositor.sessionUser()) {
  const auto deadline = Clock::now() + kStartTimeout;
  for (;;) {
    if (!process_.Running()) {
      throw E2eFailure("the viewer ended (" + DescribeWaitStatus(*process_.WaitFor(0ms)) +
                       ") before showing a frame: " + process_.Stderr());
    }
    FindWindow();
    if (contentX_ >= 0) {
      if (const std::optional<int> frame = FrameOnScreen()) {
        firstFrame_ = *frame;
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
  contentX_ = -1;
  const Json tree = compositor_.Tree();
  const Json* node = FindByPid(tree, process_.pid());
  if (node == nullptr) return;
  contentX_ =
      static_cast<int>((*node)["rect"]["x"].number() + (*node)["window_rect"]["x"].number());
  contentY_ =
      static_cast<int>((*node)["rect"]["y"].number() + (*node)["window_rect"]["y"].number());
}

Json WaylandViewer::Node() const {
  const Json tree = compositor_.Tree();
  const Json* node = FindByPid(tree, process_.pid());
  if (node == nullptr) throw E2eFailure("the viewer's window is not in sway's tree");
  return *node;
}

RgbImage WaylandViewer::Grab() {
  return compositor_.Screenshot(contentX_ + kFrameLeft, contentY_ + kFrameTop,
                                FrameCatalog::kVisibleWidth, FrameCatalog::kVisibleHeight);
}

std::optional<int> WaylandViewer::FrameOnScreen() {
  const std::optional<int> frame = FrameCatalog::Embedded().Identify(Grab(), lastSeen_, pointer_);
  if (frame) lastSeen_ = frame;
  return frame;
}

int WaylandViewer::Frame() {
  const auto deadline = Clock::now() + kIdentifyTimeout;
  for (;;) {
    const RgbImage grab = Grab();
    if (const std::optional<int> frame =
            FrameCatalog::Embedded().Identify(grab, lastSeen_, pointer_)) {
      lastSeen_ = frame;
      return *frame;
    }
    if (Clock::now() >= deadline) {
      throw E2eFailure("the window shows none of the 36 frames: " +
                       FrameCatalog::Embedded().Describe(grab, pointer_));
    }
  }
}

int WaylandViewer::WaitForChange(int from, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const std::optional<int> frame = FrameOnScreen();
    if (frame && *frame != from) return *frame;
    if (Clock::now() >= deadline) {
      throw E2eFailure("frame " + std::to_string(from) + " did not change within " +
                       std::to_string(timeout.count()) + " ms");
    }
  }
}

std::optional<int> WaylandViewer::ChangeWithin(int frame, Duration still) {
  const auto until = Clock::now() + still;
  while (Clock::now() < until) {
    const std::optional<int> now = FrameOnScreen();
    if (now && *now != frame) return now;
  }
  return std::nullopt;
}

int WaylandViewer::WaitUntilStill(Duration still, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  int frame = Frame();
  auto since = Clock::now();
  for (;;) {
    const std::optional<int> now = FrameOnScreen();
    if (now && *now != frame) {
      frame = *now;
      since = Clock::now();
    }
    if (Clock::now() - since >= still) return frame;
    if (Clock::now() >= deadline) {
      throw E2eFailure("the animation did not stand still for " + std::to_string(still.count()) +
                       " ms within " + std::to_string(timeout.count()) + " ms");
    }
  }
}

void WaylandViewer::MovePointer(int x, int y) {
  compositor_.Swaymsg({"seat - cursor set " + Sway(contentX_ + x, contentY_ + y)});
  pointer_ = PixelBox{x - kFrameLeft - kPointerHotSpotSlack, y - kFrameTop - kPointerHotSpotSlack,
                      kPointerReach, kPointerReach};
}

void WaylandViewer::SetPace(double delayCount) {
  // Along the bottom visible row Y is largest, so the column can be chosen finely.
  const double y = kLastInnerRow * kUnitsPerPixelY;
  const double x = delayCount / (kSpeedFactor * y);
  const long column = std::lround(x / kUnitsPerPixelX);
  if (column < 0 || column > kLastInnerColumn) {
    throw E2eFailure("no pointer position gives DelayCount " + std::to_string(delayCount));
  }
  MovePointer(kFrameLeft + static_cast<int>(column), kFrameTop + kLastInnerRow);
}

void WaylandViewer::WaitForClickSpacing() {
  const auto wait = lastClick_ + kClickSpacing - Clock::now();
  if (wait > Clock::duration::zero()) std::this_thread::sleep_for(wait);
}

void WaylandViewer::Click() {
  WaitForClickSpacing();
  compositor_.Swaymsg({"seat - cursor press button1, seat - cursor release button1"});
  lastClick_ = Clock::now();
}

void WaylandViewer::DoubleClick() {
  WaitForClickSpacing();
  compositor_.Swaymsg(
      {"seat - cursor press button1, seat - cursor release button1, "
       "seat - cursor press button1, seat - cursor release button1"});
  lastClick_ = Clock::now();
}

void WaylandViewer::RequestClose() {
  compositor_.Swaymsg({"[pid=" + std::to_string(process_.pid()) + "] kill"});
}

std::vector<double> SurfaceCommitTimes(const std::string& log) {
  // "[1234567.890] wl_surface@9.commit()": the server's own lines carry no arrow. The clock is
  // microseconds cut to 32 bits, so it wraps every 71 minutes.
  constexpr std::string_view kSurface = "] wl_surface@";
  constexpr std::string_view kCommit = ".commit()";
  std::map<std::string, std::vector<double>> bySurface;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t surface = line.find(kSurface);
    if (!line.starts_with('[') || surface == std::string::npos || !line.ends_with(kCommit)) {
      continue;
    }
    const std::size_t id = surface + kSurface.size();
    bySurface[line.substr(id, line.size() - kCommit.size() - id)].push_back(
        std::stod(line.substr(1, surface - 1)));
  }
  std::vector<double> busiest;
  for (auto& [surface, times] : bySurface) {
    if (times.size() > busiest.size()) busiest = times;
  }
  constexpr double kWrapMs = 4294967.296;
  for (std::size_t i = 1; i < busiest.size(); ++i) {
    while (busiest[i] < busiest[i - 1] - kWrapMs / 2) busiest[i] += kWrapMs;
  }
  return busiest;
}

}  // namespace quillmont::e2e
