#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/ChildProcess.h"

namespace quillmont::e2e {

// A private Xvfb (1024x768x24) that picks a free display number itself, so runs in parallel never
// share one, optionally with openbox managing it, and the test's own Xlib connection to it.
class XServer {
 public:
  enum class WindowManager { kNone, kOpenbox };
  // Who may connect: any local client, or only one that holds the server's secret cookie (the
  // test's own connection does; a program started with ClientEnvironment does not).
  enum class Access { kAnyLocalClient, kCookieHolders };

  explicit XServer(WindowManager windowManager, Access access = Access::kAnyLocalClient);
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& name() const { return name_; }  // ":N"
  Display* display() const { return display_.get(); }
  Window root() const { return DefaultRootWindow(display_.get()); }
  bool managed() const { return windowManager_ != nullptr; }
  // The environment for a program that is to run on this server.
  std::vector<std::string> ClientEnvironment() const { return EnvironmentForDisplay(name_); }

  // Waits up to 5 s for `window` to have the input focus; returns the window that has it then.
  Window WaitForInputFocus(Window window) const;

  // Runs `xdotool args...` on this server and waits for it.
  void Xdotool(const std::vector<std::string>& args) const;

  // Ends the server with `signal`, as a crash or a lost session would, and reaps it. The test's own
  // connection closes first: Xlib ends the whole process when a connection breaks under it. After
  // this, display() is null.
  void Kill(int signal);

 private:
  void WaitForWindowManager();

  // Declared in start order, so they end in reverse, also when a constructor step throws: the
  // window manager, then the test's connection, then the server.
  std::unique_ptr<ChildProcess> xvfb_;
  std::string name_;
  std::unique_ptr<Display, int (*)(Display*)> display_{nullptr, XCloseDisplay};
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

}  // namespace quillmont::e2e
