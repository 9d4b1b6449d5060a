#include "tests/harness/Viewer.h"
#include "tests/harness/Programs.h"

#include <cmath>
#include <thread>

#include "tests/harness/HarnessFailure.h"
#include "tests/harness/ProcessStatus.h"
#include "tests/harness/ViewerWindow.h"
#include "tests/harness/WindowPixels.h"
#include "tests/harness/WindowProperty.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Starting takes Qt's start-up and the decoding of 36 frames; a busy machine can stretch it.
constexpr auto kStartTimeout = 20s;
// Grabbing every few milliseconds sees each frame of the paces the tests use (0.1 s and slower).
constexpr auto kGrabInterval = 4ms;
// A running animation changes the picture once per tick, so two ticks without a change mean it
// stands; the slack covers a tick stretched by a busy moment after it was timed.
constexpr int kStillTicks = 2;
constexpr Duration kStillSlack{200};
constexpr Duration kShortestStill{400};

}  // namespace

Viewer::Viewer(XServer& server, Focus focus) : Viewer(server, ViewerProgram(), focus, {}, 1) {}

Viewer::Viewer(XServer& server, const std::vector<std::string>& variables, double density)
    : Viewer(server, ViewerProgram(), Focus::kExpected, variables, density) {}

Viewer::Viewer(XServer& server, const std::string& program)
    : Viewer(server, program, Focus::kExpected, {}, 1) {}

Viewer::Viewer(XServer& server, const std::string& program, Focus focus,
               const std::vector<std::string>& variables, double density)
    : ViewerOnScreen(
          {kGrabInterval, kChangeTimeout, kStillTimeout, kStillTicks, kStillSlack, kShortestStill},
          density),
      server_(server),
      process_(std::vector<std::string>{program},
               WithVariables(server.ClientEnvironment(), variables)) {
  FindWindow();
  // The first activation starts the loop, which shows frame 0 and then runs.
  const auto deadline = Clock::now() + kStartTimeout;
  std::optional<int> first;
  std::string grabError;
  for (;;) {
    // A compositing manager may keep the new window unreadable for a moment after mapping it.
    try {
      if ((first = FrameOnScreen())) break;
    } catch (const HarnessFailure& error) {
      grabError = error.what();
    }
    if (!process_.Running()) {
      throw HarnessFailure("the viewer ended (" + DescribeWaitStatus(*process_.WaitFor(0ms)) +
                           ") before showing a frame: " + process_.Stderr());
    }
    if (Clock::now() >= deadline) {
      throw HarnessFailure("the viewer's window shows no frame: " +
                           (grabError.empty() ? catalog().Describe(Grab()) : grabError));
    }
    PauseBetweenGrabs();
  }
  SetFirstFrame(*first);
  if (focus == Focus::kExpected) WaitForFocus();
}

Viewer::~Viewer() { process_.Stop(); }

void Viewer::FindWindow() {
  Display* display = server_.display();
  const auto deadline = Clock::now() + kStartTimeout;
  std::vector<std::string> seen;
  for (;;) {
    seen.clear();
    XErrorTrap trap(display);  // windows may vanish while the tree is walked
    window_ = FindViewerWindow(display, process_.pid(), seen);
    int mapState = -1;
    if (window_ != None) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, window_, &attributes) != 0) {
        if (attributes.map_state == IsViewable) return;
        mapState = attributes.map_state;
      }
    }
    if (!process_.Running()) {
      throw HarnessFailure("the viewer ended (" + DescribeWaitStatus(*process_.WaitFor(0ms)) +
                           ") before its window was mapped: " + process_.Stderr());
    }
    if (Clock::now() >= deadline) {
      std::string names;
      for (const std::string& name : seen) names += " " + name;
      const std::string ending = server_.WindowManagerEnding();
      throw HarnessFailure(window_ == None
                               ? "no mapped window with the caption; windows seen:" + names
                               : "the viewer's window " + std::to_string(window_) +
                                     " was never viewable (map state " + std::to_string(mapState) +
                                     ")" + (ending.empty() ? "" : "; " + ending) +
                                     "; viewer: " + process_.Stderr());
    }
    std::this_thread::sleep_for(10ms);
  }
}

void Viewer::WaitForFocus() {
  // Keys are sent as real input, so they go where the X input focus is. Without a window manager
  // the focus may stay PointerRoot; keys then go to the window under the pointer.
  const Window focus = server_.WaitForInputFocus(window_);
  if (focus != window_) {
    const std::string ending = server_.WindowManagerEnding();
    throw HarnessFailure("the viewer's window did not get the input focus (focus is " +
                         std::to_string(focus) + ")" + (ending.empty() ? "" : "; " + ending));
  }
}

RgbImage Viewer::Grab() {
  std::optional<RgbImage> grab = ReadWindowPixels(server_.display(), window_, VisibleArea());
  if (!grab) {
    const std::optional<int> status = process_.WaitFor(0ms);
    throw HarnessFailure("cannot grab the viewer's window; viewer " +
                         (status ? DescribeWaitStatus(*status) : std::string("still running")));
  }
  return std::move(*grab);
}

long Viewer::ResidentKiB() {
  const std::optional<ProcessStatus> status = ReadProcessStatus(process_.pid());
  if (!status) throw HarnessFailure("the viewer ended: " + process_.Stderr());
  return status->residentKiB;
}

void Viewer::Keys(const std::vector<std::string>& keysyms) { server_.Keys(keysyms); }

void Viewer::MovePointer(int x, int y) {
  server_.Xdotool({"mousemove", "--window", std::to_string(window_),
                   std::to_string(std::lround(x * density())),
                   std::to_string(std::lround(y * density()))});
}

Point Viewer::ClientOrigin() {
  Display* display = server_.display();
  int x = 0;
  int y = 0;
  Window child = None;
  if (XTranslateCoordinates(display, window_, server_.root(), 0, 0, &x, &y, &child) == 0)
    throw HarnessFailure("the viewer's window is not on the server's screen");
  return {x, y};
}

void Viewer::Click() {
  WaitForClickSpacing();
  server_.Click();
  NoteClick();
}

void Viewer::DoubleClick() {
  WaitForClickSpacing();
  server_.DoubleClick();
  NoteClick();
}

std::string Viewer::Caption() { return Utf8Property(server_.display(), window_, "_NET_WM_NAME"); }

std::pair<int, int> Viewer::Size() {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(server_.display(), window_, &attributes) == 0)
    throw HarnessFailure("the viewer's window is gone");
  return {attributes.width, attributes.height};
}

void Viewer::RequestClose() {
  Display* display = server_.display();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window_, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace quillmont::harness
