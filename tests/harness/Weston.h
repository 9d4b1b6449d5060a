#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/harness/Compositor.h"
#include "tests/harness/Limits.h"
#include "tests/harness/XServer.h"

namespace quillmont::harness {

// The X server weston draws its output into; held by a base of its own so that it outlives
// weston.
class WestonOutputServer {
 protected:
  WestonOutputServer();
  XServer server_;
};

// Weston, which unlike sway leaves title bars to its clients, on its X11 backend: its one output
// is a window the screen's size at the origin of a private X server with no window manager. A
// test reads the output's pixels there and sends weston real keys and pointer input through that
// server, as a user at weston's seat would; it learns where weston put a window from weston's
// scene graph.
class Weston : private WestonOutputServer, public Compositor {
 public:
  Weston();

  const XServer& server() const { return server_; }
  // Weston's output: an X window the screen's size at the origin, so its pixels are the screen's.
  Window output() const { return output_; }
  // Puts weston's pointer at `at` on the output. Weston follows the X pointer's moves over its
  // output by their distance alone, from where the X pointer last came into the output window: it
  // comes in afresh, from a strip of the X screen past the output.
  void PutPointer(Point at) const;
  // Puts it where it waits off the viewer's window (Limits.h).
  void ParkPointer() const { PutPointer({kParkedPointerX, kParkedPointerY}); }

  // Where the window of the client with `pid` is on the output as weston's scene graph has it
  // now; nullopt until it is shown.
  struct Placement {
    Point at;   // its top-left corner
    Point end;  // past its bottom-right corner
    Point Middle() const { return {(at.x + end.x) / 2, (at.y + end.y) / 2}; }
  };
  std::optional<Placement> WindowOf(pid_t pid) const;
  // Weston's scene graph now, as its debug client prints it.
  std::string SceneGraph() const;

  // Another application: one of weston's demo clients, a still picture in a window of its own.
  std::unique_ptr<ChildProcess> StartOtherApplication() const;

 private:
  Window output_ = None;
};

// The placement of the top-level window of client `pid` in a scene graph `text`.
std::optional<Weston::Placement> PlacementIn(const std::string& text, pid_t pid);

}  // namespace quillmont::harness
