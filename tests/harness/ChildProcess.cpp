/*
 * Starts one program with posix_spawnp, through setpriv when it must change user or die with the
 * test process, and keeps its stderr and, if asked, its stdout in anonymous memory files that the
 * test can read back at any time. WaitFor polls without blocking and caches the wait status.
 * Signal and Stop rely on that cached status so they neither signal nor reap a pid twice. Stop
 * escalates from SIGTERM to SIGKILL and is also what the destructor runs.
 */
#include "tests/harness/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <thread>

#include "tests/harness/HarnessFailure.h"

extern char** environ;

namespace quillmont::harness {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(2);
constexpr auto kTerminateGrace = std::chrono::seconds(2);

// Variables that would send a child to some other display or Qt platform than the test's own.
constexpr std::array<std::string_view, 3> kDisplayVariables = {
    "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};

// Builds the null-terminated char* array that posix_spawnp takes; the pointers point into
// `strings`, which must stay alive and unchanged while they are used.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The posix_spawn functions return the error number rather than setting errno, hence strerror(rc).
void Check(int rc, const char* what) {
  if (rc != 0) throw HarnessFailure(std::string(what) + ": " + std::strerror(rc));
}

// pread at an explicit offset from 0 rereads the whole file on each call. It leaves the shared
// file offset alone, which the child keeps advancing as it writes through its duplicate of the
// same open file.
std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 65536> buffer;
  off_t offset = 0;
  for (;;) {
    const ssize_t got = pread(fd, buffer.data(), buffer.size(), offset);
    if (got <= 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(got));
    offset += got;
  }
  return text;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv,
                           const std::vector<std::string>& environment, const ChildOptions& options)
    : name_(argv.at(0)), ownGroup_(options.ownGroup) {
  // setpriv sets the parent-death signal and then execs the program under the same pid: if the test
  // process dies (a crash, a timeout kill), no server, window manager or viewer outlives it. The
  // signal is set after any change of user, so it holds for that too.
  const bool throughSetpriv = options.endWithParent || options.user;
  // For example, with user 65534: setpriv --reuid=65534 --regid=65534 --clear-groups --pdeathsig
  // KILL -- followed by argv.
  std::vector<std::string> full;
  if (throughSetpriv) {
    full.push_back(QUILLMONT_HARNESS_SETPRIV);
    if (options.user) {
      const std::string id = std::to_string(*options.user);
      full.insert(full.end(), {"--reuid=" + id, "--regid=" + id, "--clear-groups"});
    }
    full.insert(full.end(), {"--pdeathsig", "KILL", "--"});
  }
  full.insert(full.end(), argv.begin(), argv.end());
  std::vector<std::string> env = environment;

  if (!options.passOutput) {
    // MFD_CLOEXEC keeps this descriptor itself out of the child; the duplicate that dup2 places on
    // 1 or 2 does not carry the flag, so the child still writes there.
    stderr_ = memfd_create("child-stderr", MFD_CLOEXEC);
    if (stderr_ < 0) throw HarnessFailure(std::string("memfd_create: ") + std::strerror(errno));
  }
  if (options.keepStdout && !options.passOutput) {
    stdout_ = memfd_create("child-stdout", MFD_CLOEXEC);
    if (stdout_ < 0) {
      if (stderr_ >= 0) close(stderr_);
      throw HarnessFailure(std::string("memfd_create: ") + std::strerror(errno));
    }
  }

  posix_spawn_file_actions_t actions;
  Check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // With passOutput nothing is arranged for 1 and 2, so the child inherits this process's stdout
  // and stderr.
  if (stdout_ >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdout_, 1);
  } else if (!options.passOutput) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  if (stderr_ >= 0) posix_spawn_file_actions_adddup2(&actions, stderr_, 2);

  // gtest or ctest may have changed signal dispositions; the child starts with the defaults.
  posix_spawnattr_t attributes;
  Check(posix_spawnattr_init(&attributes), "posix_spawnattr_init");
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGINT, SIGTERM, SIGPIPE, SIGHUP, SIGCHLD}) sigaddset(&defaults, s);
  // The empty mask unblocks every signal in the child, and the five listed above go back to their
  // default action.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  int flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (ownGroup_) {
    // Group 0 makes the child the leader of a new group whose id is its pid, which Stop signals as
    // -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attributes, static_cast<short>(flags));

  std::vector<char*> argvPointers = Pointers(full);
  std::vector<char*> envPointers = Pointers(env);
  // setpriv is a path; a program started directly may be a name to look up in PATH.
  const int rc = posix_spawnp(&pid_, argvPointers[0], &actions, &attributes, argvPointers.data(),
                              envPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // No child exists and the destructor will not run, so the memory files are closed here.
  if (rc != 0) {
    if (stderr_ >= 0) close(stderr_);
    if (stdout_ >= 0) close(stdout_);
    throw HarnessFailure("cannot start " + name_ + ": " + std::strerror(rc));
  }
}

ChildProcess::~ChildProcess() {
  Stop();
  if (stderr_ >= 0) close(stderr_);
  if (stdout_ >= 0) close(stdout_);
}

// Polls with WNOHANG every 2 ms. Once the child is reaped its status is stored, and later calls
// return it without waitpid, which on a reaped pid would fail. A timeout of 0 polls once.
std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int status = 0;
    const pid_t got = waitpid(pid_, &status, WNOHANG);
    if (got == pid_) {
      status_ = status;
      break;
    }
    if (got < 0 && errno != EINTR)
      throw HarnessFailure("waitpid " + name_ + ": " + std::strerror(errno));
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  return status_;
}

void ChildProcess::Signal(int signal) {
  // Once reaped, the pid may belong to an unrelated process, so nothing is sent.
  if (!status_) kill(pid_, signal);
}

void ChildProcess::Stop() {
  // kill with 0 or -1 would reach this process's group or every process it may signal, and pid_
  // stays -1 until a child is started.
  if (pid_ <= 0) return;
  const pid_t target = ownGroup_ ? -pid_ : pid_;
  if (!status_) {
    kill(target, SIGTERM);
    if (!WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kTerminateGrace))) {
      kill(target, SIGKILL);
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      status_ = status;
    }
  }
  // The group outlives its leader while any member lives; none may.
  if (ownGroup_ && !groupEnded_) kill(-pid_, SIGKILL);
  // Set so that a later Stop, such as the destructor's after an explicit one, sends nothing to a
  // group id that may have been reused.
  groupEnded_ = true;
}

void ChildProcess::Kill() {
  // This SIGKILL goes to the child alone; Stop then reaps it within its wait and, for an own
  // group, kills what remains.
  Signal(SIGKILL);
  Stop();  // only reaps it, or ends what is left of its group
}

std::string ChildProcess::Stderr() const { return stderr_ >= 0 ? ReadAll(stderr_) : std::string(); }

std::string ChildProcess::Stdout() const { return stdout_ >= 0 ? ReadAll(stdout_) : std::string(); }

std::string DescribeWaitStatus(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  }
  // Neither exited nor killed, as for a stopped child: the raw number.
  return "wait status " + std::to_string(status);
}

std::vector<std::string> EnvironmentForDisplay(const std::string& display) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    bool drop = false;
    // Each prefix ends in '=', so "DISPLAY=" matches that variable only and not WAYLAND_DISPLAY,
    // which has its own entry.
    for (std::string_view prefix : kDisplayVariables) drop = drop || variable.starts_with(prefix);
    if (!drop) env.emplace_back(variable);
  }
  if (!display.empty()) env.push_back("DISPLAY=" + display);
  return env;
}

std::vector<std::string> WithVariables(std::vector<std::string> environment,
                                       const std::vector<std::string>& variables) {
  for (const std::string& variable : variables) {
    // The name keeps its '=', so "PATH=/bin" replaces PATH but leaves PATHEXT.
    const std::string name = variable.substr(0, variable.find('=') + 1);
    std::erase_if(environment, [&](const std::string& v) { return v.starts_with(name); });
    environment.push_back(variable);
  }
  return environment;
}

std::string RunToCompletion(const std::vector<std::string>& argv,
                            const std::vector<std::string>& environment,
                            std::chrono::milliseconds timeout, const ChildOptions& options) {
  ChildOptions keep = options;
  // Forced so that stdout can be returned; under passOutput nothing is kept and the result is
  // empty.
  keep.keepStdout = true;
  ChildProcess child(argv, environment, keep);
  const std::optional<int> status = child.WaitFor(timeout);
  std::string command;
  for (const std::string& word : argv) command += (command.empty() ? "" : " ") + word;
  // The child is still running here; its destructor stops it as the exception leaves.
  if (!status) throw HarnessFailure("`" + command + "` did not finish in time");
  if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    throw HarnessFailure("`" + command + "` failed (" + DescribeWaitStatus(*status) +
                         "): " + child.Stderr());
  }
  return child.Stdout();
}

}  // namespace quillmont::harness
