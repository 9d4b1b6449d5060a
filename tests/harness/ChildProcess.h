#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quillmont::harness {

// How a child is run, beyond its command line and environment.
struct ChildOptions {
  // Run under this user and group, with no supplementary groups (only when the test is root).
  std::optional<uid_t> user{};
  // Keep what it writes to stdout for the test to read, rather than discarding it.
  bool keepStdout = false;
  // Put it in a process group of its own, and end the whole group when stopping it: for a program
  // whose helpers (services a session bus starts) would otherwise outlive it.
  bool ownGroup = false;
  // Write to this process's own stdout and stderr, for a command run on behalf of a user who reads
  // them; Stderr() and Stdout() are then empty.
  bool passOutput = false;
  // Killed by the kernel should this process die, through setpriv (see .cpp). Without it the
  // program itself is what is spawned: for a start timed from the spawn, which that exec would
  // lengthen. A user to run it as still goes through setpriv.
  bool endWithParent = true;
};

// One program started with posix_spawn (never through a shell), stdin on /dev/null, stdout
// discarded or kept, stderr kept for the test to read (or both passed through). The destructor
// stops and reaps it, so a failing test leaves nothing running; should the test process itself die,
// the kernel kills the child (see .cpp).
class ChildProcess {
 public:
  // argv[0] is the program: a path, or a name looked up in PATH.
  ChildProcess(std::vector<std::string> argv, const std::vector<std::string>& environment,
               const ChildOptions& options = {});
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  const std::string& name() const { return name_; }

  // The wait status once the child has ended, waiting at most `timeout`; nullopt while it runs.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  bool Running() { return !WaitFor(std::chrono::milliseconds(0)).has_value(); }
  void Signal(int signal);
  // SIGTERM, then SIGKILL if it has not ended after a grace period; reaps it either way.
  void Stop();
  // SIGKILL at once, and reaps it: for a measurement that must not wait out a grace period.
  void Kill();
  // Everything the child has written to stderr so far.
  std::string Stderr() const;
  // Everything it has written to stdout so far, if kept.
  std::string Stdout() const;

 private:
  std::string name_;
  bool ownGroup_ = false;
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool groupEnded_ = false;
  int stderr_ = -1;
  int stdout_ = -1;
};

// "exit status 1", "killed by signal 15 (Terminated)".
std::string DescribeWaitStatus(int status);

// This process's environment without anything that would point a child at another display or
// platform, plus DISPLAY=`display` when that is not empty.
std::vector<std::string> EnvironmentForDisplay(const std::string& display);

// `environment` with each of `variables` ("NAME=value") in place of any value it had.
std::vector<std::string> WithVariables(std::vector<std::string> environment,
                                       const std::vector<std::string>& variables);

// Runs a short helper program to its end; throws with its stderr if it fails or hangs. Returns
// what it wrote to stdout.
std::string RunToCompletion(const std::vector<std::string>& argv,
                            const std::vector<std::string>& environment,
                            std::chrono::milliseconds timeout, const ChildOptions& options = {});

}  // namespace quillmont::harness
