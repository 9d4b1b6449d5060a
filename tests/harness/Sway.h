#pragma once

#include <sys/types.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/Compositor.h"
#include "tests/harness/FrameCatalog.h"
#include "tests/harness/Limits.h"

namespace quillmont::harness {

// Headless sway (wlroots, pixman renderer, one output of the screen's size in layout pixels,
// Xwayland started on demand), with a virtual keyboard and a virtual pointer kept on its seat for
// the whole run, since a headless seat has neither and a device that appears only for one key
// press comes too late for a busy client. It answers questions (swaymsg), takes input and gives
// screenshots.
class Sway : public Compositor {
 public:
  // `scale`: device pixels per layout pixel on the output.
  explicit Sway(int scale = 1);
  ~Sway() override;

  int scale() const { return scale_; }
  std::vector<std::string> Environment(Client client) const override;

  // Puts the pointer where it waits off the viewer's window (Limits.h), so no move reaches it.
  void ParkPointer() { MoveCursor({kParkedPointerX, kParkedPointerY}); }
  // Puts the pointer at `at` in the layout, where sway then draws it.
  void MoveCursor(Point at);
  // Where the harness last put the pointer, if it has.
  std::optional<Point> cursor() const { return cursor_; }
  // The criteria that pick the window of the client with `pid` in a command, with the blank that
  // separates them from it.
  static std::string WindowOf(pid_t pid) { return "[pid=" + std::to_string(pid) + "] "; }
  // Runs swaymsg with `args` and returns what it printed.
  std::string Swaymsg(const std::vector<std::string>& args) const;
  nlohmann::json Tree() const;
  // The node of the window whose client has `pid`, searched through tiled and floating nodes;
  // nullopt while there is none.
  std::optional<nlohmann::json> WindowNode(pid_t pid) const;
  // Presses and releases each key in turn (keysym names), all from one client, so they arrive
  // together.
  void Keys(const std::vector<std::string>& keysyms) const;
  // What the output shows in the rectangle (layout pixels), at the output's scale.
  RgbImage Screenshot(int x, int y, int width, int height) const;

 private:
  bool KeptForTheSession(pid_t pid) const override;
  void WaitForInputDevices();

  int scale_;
  std::string swaySocket_;
  std::string xDisplay_;  // ":N", reserved by sway for Xwayland
  std::unique_ptr<ChildProcess> keyboard_;
  std::unique_ptr<ChildProcess> pointer_;
  std::optional<Point> cursor_;
};

}  // namespace quillmont::harness
