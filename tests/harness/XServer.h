#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/harness/ChildProcess.h"
#include "tests/harness/Limits.h"
#include "tests/harness/ScratchDirectory.h"

namespace quillmont::harness {

// The window managers of Debian's desktops, each as a user finds it after installing it, and none.
enum class WindowManager { kNone, kOpenbox, kKwin, kIcewm, kFluxbox, kXfwm4, kMetacity, kMutter };

// A setting of the user's, as the window manager's own configuration has it. kDefaults leaves every
// setting at the manager's default. kNewWindowsUnfocused leaves the focus where it is when a window
// maps (openbox `focusNew` no, icewm `FocusOnMap` 0, metacity and mutter `focus-new-windows`
// strict, which keeps it on a terminal). kViewerForcedFullScreen holds the viewer's window full
// screen whatever it asks (a kwin_x11 window rule that forces it).
enum class Preference { kDefaults, kNewWindowsUnfocused, kViewerForcedFullScreen };

// "openbox", "kwin_x11", ..., "none".
const char* NameOf(WindowManager windowManager);
// The window manager NameOf calls `name`; nullopt for any other name.
std::optional<WindowManager> WindowManagerNamed(std::string_view name);

// The size of the server's one screen, in pixels.
struct ScreenSize {
  int width = kScreenWidth;
  int height = kScreenHeight;
};

// A private Xvfb (24-bit, of the given size, 1024x768 unless told) that picks a free display number
// itself, so runs in parallel never share one, optionally with a window manager on it, and the
// test's own Xlib connection to it. The window manager runs in a scratch home with a session bus of
// its own, so no user setting reaches it and nothing it starts outlives the server.
class XServer {
 public:
  // Who may connect: any local client, or only one that holds the server's secret cookie (the
  // test's own connection does; a program started with ClientEnvironment does not).
  enum class Access { kAnyLocalClient, kCookieHolders };

  explicit XServer(WindowManager windowManager, Preference preference = Preference::kDefaults,
                   Access access = Access::kAnyLocalClient, ScreenSize screen = {});
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& name() const { return name_; }  // ":N"
  Display* display() const { return display_.get(); }
  Window root() const { return DefaultRootWindow(display_.get()); }
  bool managed() const { return windowManager_ != nullptr; }
  WindowManager windowManager() const { return kind_; }
  const ScreenSize& screen() const { return screen_; }
  // The environment for a program that is to run on this server, with the server's session bus.
  std::vector<std::string> ClientEnvironment() const;

  // Waits up to `timeout` for `window` to have the input focus; returns the window that has it
  // then.
  Window WaitForInputFocus(Window window,
                           std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  // Where the window manager has ended under the test, what it said last; empty while it runs or
  // where none was started. A failure that follows its end is its doing, not the viewer's.
  std::string WindowManagerEnding();

  // Puts the pointer where it waits off the viewer's window, the screen's far corner (Limits.h), so
  // no move reaches it.
  void ParkPointer() const;
  // Tells X clients the screen's resolution, as a desktop's settings do (the Xft.dpi resource):
  // Qt takes 192 for a scale of 2.
  void SetXftDpi(int dpi) const;
  // Runs `xdotool args...` on this server and waits for it.
  void Xdotool(const std::vector<std::string>& args) const;
  // Real input, through XTEST: it goes where the input focus or the pointer is. The keys (keysym
  // names) go out in one call with no delay between them, so they arrive within one tick.
  void Keys(const std::vector<std::string>& keysyms) const;
  void Click() const;
  void DoubleClick() const;
  // Where the pointer is on the screen.
  Point PointerPosition() const;

  // Ends the server with `signal`, as a crash or a lost session would, and reaps it. The test's own
  // connection closes first: Xlib ends the whole process when a connection breaks under it. After
  // this, display() is null.
  void Kill(int signal);

 private:
  void StartWindowManager(Preference preference);
  void WaitForWindowManager();

  WindowManager kind_;
  ScreenSize screen_;
  // Declared in start order, so they end in reverse, also when a constructor step throws: the
  // window manager, its bus, then the test's connection, then the server, and last the home.
  ScratchDirectory home_;
  std::unique_ptr<ChildProcess> xvfb_;
  std::string name_;
  std::unique_ptr<Display, int (*)(Display*)> display_{nullptr, XCloseDisplay};
  std::unique_ptr<ChildProcess> bus_;
  std::string busAddress_;
  std::unique_ptr<ChildProcess> windowManager_;
};

// Xlib reports protocol errors through a process-wide handler; the default one exits. Ours keeps
// the last error code so that a helper can turn it into a test failure.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  // The error code of the first request that failed since the trap was set, or 0 (syncs first).
  int Error();

 private:
  Display* display_;
  XErrorHandler previous_;
};

}  // namespace quillmont::harness
