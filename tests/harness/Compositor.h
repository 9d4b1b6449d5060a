#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/FrameCatalog.h"
#include "tests/harness/Limits.h"

namespace quillmont::harness {

// A headless Wayland compositor of the test's own, with a private runtime directory and home, run
// as an unprivileged user when the test runs as root (sway refuses to run as root):
// - sway (wlroots, pixman renderer, one 1024x768 output, Xwayland started on demand), with a
//   virtual keyboard and a virtual pointer kept on its seat for the whole run, since a headless
//   seat has neither and a device that appears only for one key press comes too late for a busy
//   client;
// - weston, which unlike sway leaves title bars to its clients.
// The compositor logs every protocol request it receives (WAYLAND_DEBUG=server), so a test can see
// what reached it and when. The destructor stops everything started in the session, whatever
// state a failing test left it in.
class Compositor {
 public:
  enum class Kind { kSway, kWeston };
  // How a client connects: natively, or as an X11 client through Xwayland (sway only).
  enum class Client { kWayland, kX11 };

  // `scale`: device pixels per layout pixel on the output (sway only). The layout stays the
  // screen's size (Limits.h) at any scale.
  explicit Compositor(Kind kind = Kind::kSway, int scale = 1);
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
  ~Compositor();

  Kind kind() const { return kind_; }
  int scale() const { return scale_; }
  ChildProcess& process() { return *compositor_; }
  // Options that run a program as the session's user.
  const ChildOptions& sessionUser() const { return sessionUser_; }
  // The environment of a program in this session.
  std::vector<std::string> Environment(Client client) const;
  // A copy of `program` that the session's user may run (the build tree may be closed to it).
  std::string Install(const std::string& program);

  // --- sway only ---
  // Puts the pointer where it waits off the viewer's window (Limits.h), so no move reaches it.
  void ParkPointer() { MoveCursor({kParkedPointerX, kParkedPointerY}); }
  // Puts the pointer at `at` on the output, where sway then draws it.
  void MoveCursor(Point at);
  // Where the harness last put the pointer, if it has.
  std::optional<Point> cursor() const { return cursor_; }
  // Runs swaymsg with `args` and returns what it printed.
  std::string Swaymsg(const std::vector<std::string>& args) const;
  nlohmann::json Tree() const;
  // The node of the window whose client has `pid`, searched through tiled and floating nodes;
  // nullopt while there is none.
  std::optional<nlohmann::json> WindowNode(pid_t pid) const;
  // Presses and releases each key in turn (keysym names), all from one client, so they arrive
  // together.
  void Keys(const std::vector<std::string>& keysyms) const;
  // What the output shows in the rectangle, from a screenshot.
  RgbImage Screenshot(int x, int y, int width, int height) const;

  // The compositor's own log so far, protocol requests included.
  std::string Log() const { return compositor_->Stderr(); }
  // Waits `over` and returns when the compositor received each commit of the busiest surface (the
  // viewer's window) meanwhile, in milliseconds on the log's own clock.
  std::vector<double> CommitTimesOver(std::chrono::milliseconds over) const;
  // Ends the compositor with `signal`, as a crash or a lost session would, and reaps it.
  void Kill(int signal);
  // Processes of this session still running, other than the input devices the rig keeps: the
  // compositor, Xwayland, clients. Zombies do not count.
  std::vector<pid_t> Running() const;

 private:
  // Stops everything the session started and removes its directories.
  void Stop();
  void StartSway();
  void StartWeston();
  void WaitForSocket();
  void WaitForInputDevices();
  std::vector<std::string> BaseEnvironment() const;

  Kind kind_;
  int scale_;
  ChildOptions sessionUser_;
  std::string root_;     // the session's directory, removed at the end
  std::string runtime_;  // XDG_RUNTIME_DIR
  std::string home_;     // HOME, also where programs are installed
  std::string waylandDisplay_;
  std::string swaySocket_;
  std::string xDisplay_;  // ":N", reserved by sway for Xwayland
  std::unique_ptr<ChildProcess> compositor_;
  std::unique_ptr<ChildProcess> keyboard_;
  std::unique_ptr<ChildProcess> pointer_;
  std::optional<Point> cursor_;
};

}  // namespace quillmont::harness
