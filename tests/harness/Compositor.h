#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/ChildProcess.h"

namespace quillmont::harness {

// A headless Wayland compositor of the test's own (Sway, Weston), with a private runtime directory
// and home, run as an unprivileged user when the test runs as root (sway refuses to run as root).
// The compositor logs every protocol request it receives (WAYLAND_DEBUG=server), so a test can see
// what reached it and when. The destructor stops everything started in the session, whatever
// state a failing test left it in.
class Compositor {
 public:
  // How a client connects: natively, or as an X11 client through Xwayland (where one runs).
  enum class Client { kWayland, kX11 };

  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
  virtual ~Compositor();

  ChildProcess& process() { return *compositor_; }
  // Options that run a program as the session's user.
  const ChildOptions& sessionUser() const { return sessionUser_; }
  // The environment of a program in this session.
  virtual std::vector<std::string> Environment(Client client) const;
  // A copy of `program` that the session's user may run (the build tree may be closed to it).
  std::string Install(const std::string& program);

  // The compositor's own log so far, protocol requests included.
  std::string Log() const { return compositor_->Stderr(); }
  // Waits `over` and returns when the compositor received each commit of the busiest surface (the
  // viewer's window) meanwhile, in milliseconds on the log's own clock.
  std::vector<double> CommitTimesOver(std::chrono::milliseconds over) const;
  // The median gap between those commits over `over`: the viewer's tick as the compositor saw it.
  std::chrono::milliseconds RecordedTick(std::chrono::milliseconds over) const;
  // Ends the compositor with `signal`, as a crash or a lost session would, and reaps it.
  void Kill(int signal);
  // Processes of this session still running, other than what the rig keeps for the whole session
  // (input devices): the compositor, Xwayland, clients. Zombies do not count.
  std::vector<pid_t> Running() const;

 protected:
  // Makes the session's directories.
  Compositor();
  // Starts the compositor (`argv`, with `variables` added to the session's environment) and waits
  // for its Wayland socket (named `socket`, or the first to appear) and its `ipcSocket`, if any.
  void Start(std::vector<std::string> argv, const std::vector<std::string>& variables,
             const std::string& socket, const std::string& ipcSocket = {});
  const std::string& runtime() const { return runtime_; }
  const std::string& home() const { return home_; }
  // A process the rig keeps running for the whole session.
  virtual bool KeptForTheSession(pid_t /*pid*/) const { return false; }

 private:
  // Stops everything the session started and removes its directories.
  void Stop();
  void WaitForSocket(const std::string& ipcSocket);
  std::vector<std::string> BaseEnvironment() const;

  ChildOptions sessionUser_;
  std::string root_;     // the session's directory, removed at the end
  std::string runtime_;  // XDG_RUNTIME_DIR
  std::string home_;     // HOME, also where programs are installed
  std::string waylandDisplay_;
  std::unique_ptr<ChildProcess> compositor_;
};

}  // namespace quillmont::harness
