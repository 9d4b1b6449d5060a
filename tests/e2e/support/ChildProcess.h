#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillmont::e2e {

// One program started with posix_spawn (never through a shell), stdin and stdout on /dev/null,
// stderr kept for the test to read. The destructor stops and reaps it, so a failing test leaves
// nothing running; should the test process itself die, the kernel kills the child (see .cpp).
class ChildProcess {
 public:
  // kOwnGroup puts the child in a process group of its own, and Stop ends the whole group: for a
  // program whose helpers (services a session bus starts) would otherwise outlive it.
  enum class Group { kShared, kOwnGroup };

  // argv[0] is the program: a path, or a name looked up in PATH.
  ChildProcess(std::vector<std::string> argv, const std::vector<std::string>& environment,
               Group group = Group::kShared);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  const std::string& name() const { return name_; }

  // The wait status once the child has ended, waiting at most `timeout`; nullopt while it runs.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  bool Running() { return !WaitFor(std::chrono::milliseconds(0)).has_value(); }
  void Signal(int signal);
  // SIGTERM, then SIGKILL if it has not ended after a grace period; reaps it either way. With its
  // own group, every process left in the group is killed too.
  void Stop();
  // Everything the child has written to stderr so far.
  std::string Stderr() const;

 private:
  std::string name_;
  Group group_;
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool groupEnded_ = false;
  int stderr_ = -1;
};

// "exit status 1", "killed by signal 15 (Terminated)".
std::string DescribeWaitStatus(int status);

// This process's environment without anything that would point a child at another display or
// platform, plus DISPLAY=`display` when that is not empty.
std::vector<std::string> EnvironmentForDisplay(const std::string& display);

// Runs a short helper program to its end; throws with its stderr if it fails or hangs.
void RunToCompletion(const std::vector<std::string>& argv,
                     const std::vector<std::string>& environment,
                     std::chrono::milliseconds timeout);

}  // namespace quillmont::e2e
