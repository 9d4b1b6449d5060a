/*
 * Runs weston on its X11 backend inside a private X server with no window manager. That server's
 * screen is widened by a strip right of the output. The constructor starts weston on its own
 * socket and polls until the output window is viewable. Pointer placement goes through xdotool on
 * that X server, entering the output from the strip. Window placement comes from parsing the debug
 * client's scene graph in PlacementIn.
 */
#include "tests/harness/Weston.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/harness/HarnessFailure.h"

namespace quillmont::harness {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// This name goes both to --socket and to Start, so clients reach this weston rather than a default
// display.
constexpr char kWestonSocket[] = "wayland-quillmont";
constexpr auto kStartTimeout = 20s;
// This bounds each run of weston's debug client.
constexpr auto kToolTimeout = 10s;
// The X screen's strip right of weston's output, where the pointer leaves the output.
constexpr int kStripWidth = 16;

// The output window weston makes on the X server: with no window manager, the root's one child.
Window FindOutputWindow(const XServer& server, ChildProcess& weston) {
  const auto deadline = Clock::now() + kStartTimeout;
  for (;;) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = None;
    // XQueryTree can fail, for instance while windows change; the loop simply retries after the
    // sleep.
    if (XQueryTree(server.display(), server.root(), &root, &parent, &children, &count) != 0) {
      for (unsigned i = 0; i < count; ++i) {
        // The last viewable child found is kept; with no window manager, weston's output is
        // expected to be the only one.
        XWindowAttributes attributes;
        if (XGetWindowAttributes(server.display(), children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable)
          found = children[i];
      }
      XFree(children);
    }
    if (found != None) return found;
    // Weston's exit is checked only after the scan, so an output found in the same pass is still
    // returned.
    if (!weston.Running()) throw HarnessFailure("weston ended: " + weston.Stderr());
    if (Clock::now() >= deadline) throw HarnessFailure("weston's output never showed");
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace

// The X screen is kScreenWidth plus the strip wide and exactly kScreenHeight tall.
WestonOutputServer::WestonOutputServer()
    : server_(WindowManager::kNone, Preference::kDefaults, XServer::Access::kAnyLocalClient,
              {kScreenWidth + kStripWidth, kScreenHeight}) {}

Weston::Weston() {
  // --debug lets weston's debug client print the scene graph: where weston put each window.
  Start({QUILLMONT_HARNESS_WESTON, "--no-config", "--backend=x11-backend.so",
         std::string("--socket=") + kWestonSocket, "--width=" + std::to_string(kScreenWidth),
         "--height=" + std::to_string(kScreenHeight), "--use-pixman", "--idle-time=0", "--debug"},
        {"DISPLAY=" + server_.name()}, kWestonSocket);
  // DISPLAY already points weston at server_, which the first base built; the output is searched
  // for there.
  output_ = FindOutputWindow(server_, process());
}

void Weston::PutPointer(Point at) const {
  // For at = (100, 200), the pointer first goes to (kScreenWidth + 8, 200) in the strip, then to
  // (100, 200), so weston sees it enter the output afresh.
  server_.Xdotool({"mousemove", std::to_string(kScreenWidth + kStripWidth / 2),
                   std::to_string(at.y), "mousemove", std::to_string(at.x), std::to_string(at.y)});
}

std::string Weston::SceneGraph() const {
  // The debug client runs to completion with the Wayland client environment, as the session user.
  return RunToCompletion(
      {QUILLMONT_HARNESS_WESTON_DEBUG, "scene-graph"}, Environment(Client::kWayland),
      std::chrono::duration_cast<std::chrono::milliseconds>(kToolTimeout), sessionUser());
}

std::optional<Weston::Placement> Weston::WindowOf(pid_t pid) const {
  return PlacementIn(SceneGraph(), pid);
}

std::unique_ptr<ChildProcess> Weston::StartOtherApplication() const {
  return std::make_unique<ChildProcess>(std::vector<std::string>{QUILLMONT_HARNESS_WESTON_FLOWER},
                                        Environment(Client::kWayland), sessionUser());
}

std::optional<Weston::Placement> PlacementIn(const std::string& text, pid_t pid) {
  // "View 0 (role xdg_toplevel, PID 123, surface ID 16, top-level window 'caption' of app, ...):"
  // then "position: (359, 264) -> (871, 673)" on a line of its own.
  const std::string view = "role xdg_toplevel, PID " + std::to_string(pid) + ",";
  // Only the first view naming this PID is used; its position is searched for from there onward.
  const std::size_t at = text.find(view);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t position = text.find("position: (", at);
  Weston::Placement placement;
  // All four numbers must parse: "position: (359, 264) -> (871, 673)" gives at (359, 264) and end
  // (871, 673), whose Middle is (615, 468) after integer division.
  if (position == std::string::npos ||
      std::sscanf(text.c_str() + position, "position: (%d, %d) -> (%d, %d)", &placement.at.x,
                  &placement.at.y, &placement.end.x, &placement.end.y) != 4)
    return std::nullopt;
  return placement;
}

}  // namespace quillmont::harness
